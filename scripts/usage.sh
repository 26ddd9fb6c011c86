# SPDX-License-Identifier: MIT
# The one way the project's bash scripts answer --help and refuse what they do not take.  A script
# sources this file before it does anything else and calls
#
#   usage_options [OPTION...] -- "$@"
#
# which prints the script's usage on standard output and exits 0 for -h or --help, anywhere
# before a `--`, and exits 2 with the usage on standard error for any other option than the
# OPTIONs named (an OPTION written `--name=` takes the next argument as its value).  The script
# then reads its arguments itself and calls `usage_error MESSAGE` for a wrong one.
#
# The usage is the script's own header: the comment block after its #! and licence lines, which
# starts with a `usage:` paragraph.  It is written there once and nowhere else.

# The header of the running script, without its comment marks.
usage_header() {
  local line
  while IFS= read -r line; do
    case $line in
      '#!'* | '# SPDX-License-Identifier:'*) ;;
      '#') echo ;;
      '# '*) printf '%s\n' "${line#'# '}" ;;
      *) return 0 ;;
    esac
  done <"$0"
}

# usage: the whole header, for --help.
usage() {
  usage_header
}

# usage_error MESSAGE...: the message and the usage paragraph on standard error; exit status 2.
usage_error() {
  echo "$0: $*" >&2
  usage_header | sed -n '/^usage:/,/^$/{/^$/!p}' >&2
  echo "$0 --help says more." >&2
  exit 2
}

usage_options() {
  local known=() argument option takes_value=false
  while (($#)) && [ "$1" != -- ]; do
    known+=("$1")
    shift
  done
  shift  # the --
  for argument in "$@"; do
    if $takes_value; then
      takes_value=false
      continue
    fi
    case $argument in
      --) return 0 ;;
      -h | --help) usage; exit 0 ;;
      -?*)
        for option in "${known[@]}"; do
          if [ "$argument" = "$option" ]; then continue 2; fi
          if [ "$argument=" = "$option" ]; then takes_value=true; continue 2; fi
        done
        usage_error "unknown option '$argument'" ;;
    esac
  done
}
