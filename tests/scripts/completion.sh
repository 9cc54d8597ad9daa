#!/usr/bin/env bash
# The bash completion (packaging/vertolan.bash-completion) as bash-completion
# runs it: every option of --help completes from its first letters, the
# values offered are those the program takes, file options complete files.
# Then in an interactive bash in tmux: `vertolan --l<Tab>` and `s<Tab>`.
set -u
vertolan=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
completion=$root/packaging/vertolan.bash-completion
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
session=vertolan-completion-$$
cleanup() { tmux -L "$session" kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

mkdir "$work/bin"
ln -s "$(cd "$(dirname "$vertolan")" && pwd)/$(basename "$vertolan")" "$work/bin/vertolan"
export PATH="$work/bin:$PATH"
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || { echo "FAIL: no bash-completion"; exit 1; }
# shellcheck disable=SC1090
source "$completion"
# Outside a completion bash's own compopt refuses to work: note what it asks.
compopt() { [ "$*" = "-o nospace" ] && nospace=1; }

# The words offered for the command line LINE (completed at its end).
offered() {
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  read -ra COMP_WORDS <<<"$COMP_LINE"
  [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  nospace=0
  _vertolan vertolan "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

help=$(vertolan --help)
options=$(grep -o -- '^  --[a-z-]*\(=[A-Z]*\)\?' <<<"$help" | sed 's/^ *//; s/=.*/=/')
[ -n "$options" ] || fail "no options found in --help"
for option in $options; do
  prefix=${option:0:3}
  expected=$(grep -- "^$prefix" <<<"$options" | sort)
  [ "$(offered "vertolan $prefix")" = "$expected" ] ||
    fail "vertolan $prefix<Tab> offers '$(offered "vertolan $prefix" | tr '\n' ' ')', not '$(tr '\n' ' ' <<<"$expected")'"
done
offered 'vertolan --keys' >/dev/null
[ "$nospace" = 1 ] || fail "an option ending in = is followed by a space"
[ "$(offered 'vertolan --k' | tr '\n' ' ')" = "--keys-file= --keys= " ] || fail "vertolan --k<Tab>: $(offered 'vertolan --k')"
[ "$(offered 'vertolan --l')" = "--lang=" ] || fail "vertolan --l<Tab>: $(offered 'vertolan --l')"

# Every option with a value of a name offers values, and each is taken.
for option in $(grep -o -- '^  --[a-z-]*=[A-Z]*' <<<"$help" | sed 's/^ *//'); do
  name=${option%%=*}
  case ${option#*=} in
    FILE | SCRIPT) continue ;;
  esac
  values=$(offered "vertolan $name ")
  [ -n "$values" ] || fail "$name<Space><Tab> offers nothing"
  for value in $values; do
    [ "$(offered "vertolan $name=${value:0:1}")" = "$(grep "^${value:0:1}" <<<"$values")" ] ||
      fail "$name=${value:0:1}<Tab> is not the values of $name <Tab> that start so"
    # --version after the value: the program reads the value, then stops.
    vertolan "$name" "$value" --version >/dev/null 2>"$work/err" ||
      fail "$name $value, offered by the completion, is refused: $(cat "$work/err")"
  done
done

# Key files complete as files; a key script is the user's to type.
mkdir "$work/keys" && touch "$work/keys/plot.keys" "$work/keys/other"
[ "$(offered "vertolan --keys-file $work/keys/p")" = "$work/keys/plot.keys" ] ||
  fail "--keys-file completes no file: $(offered "vertolan --keys-file $work/keys/p")"
[ "$(offered "vertolan --type-file=$work/keys/o")" = "$work/keys/other" ] ||
  fail "--type-file= completes no file: $(offered "vertolan --type-file=$work/keys/o")"
[ -z "$(offered 'vertolan --keys ')" ] || fail "--keys<Space><Tab> offers $(offered 'vertolan --keys ')"

# In an interactive bash, as a user has it: Tab after --l completes --lang=,
# with no space after it, and a second Tab the languages.
cat >"$work/bashrc" <<EOF
PS1='$ '
source /usr/share/bash-completion/bash_completion
source $completion
EOF
tmux -L "$session" -f /dev/null new-session -d -x 100 -y 10 \
  "env PATH='$PATH' bash --rcfile '$work/bashrc' --noprofile -i" || fail "tmux did not start"
for _ in $(seq 50); do
  tmux -L "$session" capture-pane -p | grep -q '^\$ *$' && break
  sleep 0.1
done
# The last line of the pane that starts with the prompt and vertolan, once it
# is the one expected (or after 5 s).
typed_line() {
  local line=""
  for _ in $(seq 50); do
    line=$(tmux -L "$session" capture-pane -p | grep '^\$ vertolan' | tail -1)
    [ "$line" = "$1" ] && break
    sleep 0.1
  done
  printf '%s' "$line"
}
tmux -L "$session" send-keys 'vertolan --l' Tab
line=$(typed_line '$ vertolan --lang=')
[ "$line" = '$ vertolan --lang=' ] || fail "in bash, vertolan --l<Tab> gives '$line'"
# (the pane shows no trailing space: the next word shows it)
tmux -L "$session" send-keys 's' Tab '--'
line=$(typed_line '$ vertolan --lang=sv --')
[ "$line" = '$ vertolan --lang=sv --' ] || fail "in bash, vertolan --lang=s<Tab>-- gives '$line'"

[ "$failures" = 0 ] && echo "completion: all passed"
exit $((failures > 0))
