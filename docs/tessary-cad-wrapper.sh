#!/bin/sh
# Example CAD-side wrapper for the Tessary hand-off (see docs/autocad-hand-off.md).
#
#   tessary-cad-wrapper.sh MAIN|ACAD [CAD-SCRIPT]
#
# Starts Tessary in the given mode, as AutoCAD's menu macro did, and acts on
# what a completed hand-off leaves behind:
#   MAIN  the keystrokes for the CAD program's main menu (task digit, name)
#         are fed to $TESSARY_CAD_PROGRAM on its standard input, or shown;
#   ACAD  the hand-off file is turned into CAD commands (open, insert as a
#         block, attach as an external reference), written to CAD-SCRIPT or
#         to standard output.
#
# Settings (environment): PM_STATION_ID (required, as for Tessary),
# TESSARY_DRIVES (the drive map, as for Tessary), TESSARY_PROGRAM (default:
# tessary), TESSARY_DOS_PATH (default: dos-path on PATH, else the dos-path
# beside Tessary's program), TESSARY_HANDOFF_FILE (host
# path of the hand-off file when ASCR names another; default: padded station
# name + ".SCR" in the current directory), TESSARY_CAD_PROGRAM (MAIN mode
# only).
#
# Every value taken from the hand-off file stays inside double quotes in this
# script, is never evaluated, and a file name that holds a double quote or a
# control character is refused instead of being passed on: a drawing name
# can never run a command. The drawing file name (line 18, in DOS form) is
# resolved through the drive map by dos-path, exactly as Tessary resolves
# it, and the CAD program gets the host path; a name that leaves the drive
# map (a drive without a mapping, ".." above a drive's root) or that does
# not resolve (OLD: the file must exist; NEW: its directory must) is refused.
#
# Exit status: 0 after a hand-off was acted on or after Quit (nothing to do),
# 1 when the hand-off file is damaged or refused, 2 for bad arguments,
# otherwise Tessary's own exit status.

set -u

# Texts that hold values (a file name, a reason) are printed with printf, so
# that a backslash in them stays a backslash.
say() { printf '%s\n' "$*" >&2; }

usage() {
  say "usage: $0 MAIN|ACAD [CAD-SCRIPT]"
  exit 2
}

mode=${1:-}
case "$mode" in
  MAIN | ACAD) ;;
  *) usage ;;
esac
cad_script=${2:-}

station=${PM_STATION_ID:-}
if [ -z "$station" ]; then
  say "PM_STATION_ID not set"
  exit 2
fi

# The default hand-off file: the station name in capitals (a to z only),
# padded with blanks to four characters, then ".SCR".
padded=$(printf '%s' "$station" | tr abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ)
while [ "${#padded}" -lt 4 ]; do padded="$padded "; done
handoff=${TESSARY_HANDOFF_FILE:-"$padded.SCR"}

work=$(mktemp -d "${TMPDIR:-/tmp}/tessary-wrapper.XXXXXX") || exit 1
trap 'rm -rf -- "$work"' EXIT
keys="$work/keys"
lines="$work/lines"

TESSARY_KEYS_OUT="$keys" "${TESSARY_PROGRAM:-tessary}" "$mode"
status=$?
[ "$status" -eq 0 ] || exit "$status"

# Quit deletes the hand-off file; a completed hand-off leaves it.
if [ ! -f "$handoff" ]; then
  exit 0
fi

# 26 lines with DOS line ends.
tr -d '\r' < "$handoff" > "$lines" || exit 1
count=$(wc -l < "$lines" | tr -d ' ')
if [ "$count" -ne 26 ]; then
  say "hand-off file $handoff has $count lines, not 26"
  exit 1
fi

line() { sed -n "$1p" "$lines"; }

drawing=$(line 1)
state=$(line 17)     # OLD or NEW
full_name=$(line 18) # DOS form, as Tessary built it
method=$(line 19)    # REPLACE QUIT, REPLACEQUIT, REPLACE SAVE, BLOCK or XREF
comment=$(line 20)

# A name the CAD program can take: not empty, no double quote, no control
# character.
check_name() {
  case "$1" in
    *'"'* | '')
      say "refused: unusable drawing file name"
      exit 1
      ;;
  esac
  if printf '%s' "$1" | LC_ALL=C grep -q '[[:cntrl:]]'; then
    say "refused: control character in the drawing file name"
    exit 1
  fi
}
check_name "$full_name"

# dos-path: as set, else on PATH, else beside Tessary's program (where the
# build and the install put it).
dos_path=${TESSARY_DOS_PATH:-}
if [ -z "$dos_path" ]; then
  if command -v dos-path > /dev/null 2>&1; then
    dos_path=dos-path
  else
    tessary=$(command -v "${TESSARY_PROGRAM:-tessary}" 2> /dev/null || printf '%s' "${TESSARY_PROGRAM:-tessary}")
    dos_path=$(dirname -- "$tessary")/dos-path
  fi
fi

# Line 18 through the drive map, as Tessary resolves it.
if [ "$state" = OLD ]; then lookup=--existing; else lookup=--create; fi
if ! host_name=$("$dos_path" "$lookup" "$full_name" 2> "$work/why"); then
  say "refused: the drawing file does not resolve through the drive map: $(cat "$work/why")"
  exit 1
fi
check_name "$host_name"

printf 'Tessary handed over %s (%s, %s): %s\n' "$drawing" "$state" "$method" "$comment" >&2

if [ "$mode" = MAIN ]; then
  if [ -n "${TESSARY_CAD_PROGRAM:-}" ]; then
    "$TESSARY_CAD_PROGRAM" < "$keys"
    exit $?
  fi
  # The keystrokes as typed, carriage returns shown as \r.
  printf 'keys: '
  od -An -c "$keys" | tr -d ' \n'
  printf '\n'
  exit 0
fi

# ACAD mode: CAD commands, one a line, the file name always quoted.
cad_commands() {
  case "$method" in
    "REPLACE SAVE")
      printf '_.QSAVE\n'
      ;;
  esac
  case "$method" in
    REPLACE*)
      if [ "$state" = OLD ]; then
        printf '_.OPEN "%s"\n' "$host_name"
      else
        printf '_.NEW "%s"\n' "$host_name"
      fi
      ;;
    BLOCK)
      printf '_.INSERT "%s"\n' "$host_name"
      ;;
    XREF)
      printf '_.XREF _Attach "%s"\n' "$host_name"
      ;;
    *)
      say "unknown method line: $method"
      return 1
      ;;
  esac
}

if [ -n "$cad_script" ]; then
  cad_commands > "$cad_script" || exit 1
else
  cad_commands || exit 1
fi
