// The result columns: the default set built when no SHOW statement made
// any.
#pragma once

#include "model/model.h"

namespace ulvo {

// Which groups the default set includes (command-line options).
struct ColumnOptions {
  bool self = true;    // each coil's .L and .R
  bool mutual = true;  // each pair's .M and .K
  bool all = false;    // definitions that depend on no range, too
};

void build_default_columns(Model& model, const ColumnOptions& options);

}  // namespace ulvo
