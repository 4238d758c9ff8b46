# Sourced by the test scripts: whether an input NAME.in (a golden case, an
# example) can run on this build. NAME.needs, when there is one, names the
# optional parts the input needs ("eigen": the eddy-current and
# self-resonance solves); FEATURES are those the build has.
#   needs_met INPUT "FEATURES"
needs_met() {
  needs_file=${1%.*}.needs
  [ -f "$needs_file" ] || return 0
  for needed in $(cat "$needs_file"); do
    case " $2 " in
      *" $needed "*) ;;
      *) return 1 ;;
    esac
  done
  return 0
}
