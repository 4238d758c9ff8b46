// The version text of ulvo, shown by the usage text and in a plot's header.
#pragma once

namespace ulvo {

constexpr const char* kVersion = "v0.8b, 9th March 2002";

}  // namespace ulvo
