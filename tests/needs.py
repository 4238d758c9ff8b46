"""Whether an input NAME.in (a golden case, an example) can run on this
build: NAME.needs, when there is one, names the optional parts the input
needs ("eigen": the eddy-current and self-resonance solves)."""
import os


def needs_met(input_path, features):
    """True when the build's features (words) hold all that the input needs."""
    needs_file = os.path.splitext(str(input_path))[0] + ".needs"
    if not os.path.exists(needs_file):
        return True
    with open(needs_file) as needs:
        return set(needs.read().split()) <= set(features)
