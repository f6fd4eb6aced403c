#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Completes partial sonavik-cli command lines with the bash, zsh and fish
# completions, as a Tab would, and compares what they offer with a table; the
# commands and options they must offer are also read from the program's own usage.
# usage: CompletionTest.sh SONAVIK-CLI COMPLETION-FOLDER
set -euo pipefail
cli=$1
completions=$(cd "$2" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch set.arc notes.txt
mkdir voices
failures=0

# The words bash offers for LINE, sorted, on one line. The function is the one
# `complete -p` names, called as bash calls it.
bash_offers() {
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1/sonavik-cli.bash"
    spec=$(complete -p sonavik-cli) || exit 1
    [[ $spec =~ -F\ ([^ ]+) ]] || exit 1
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    "${BASH_REMATCH[1]}" sonavik-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completions" "$1" | sort | xargs
}

# The words fish offers for LINE, without their descriptions and a folder's "/".
fish_offers() {
  fish --no-config -c 'source $argv[1]/sonavik-cli.fish; complete -C $argv[2]' "$completions" "$1" |
    cut -f1 | sed 's,/$,,' | sort | xargs
}

# The words zsh offers for LINE, from its line editor on a pseudo-terminal.
zsh_offers() {
  timeout 30 zsh -f "$here/ZshOffers.zsh" "$completions" "$1" | sort -u | xargs
}

expect() {
  local line=$1 wanted=$2 shell offered
  for shell in bash zsh fish; do
    offered=$("${shell}_offers" "$line")
    if [ "$offered" != "$wanted" ]; then
      echo "FAIL: $shell completes '$line' to '$offered', not '$wanted'" >&2
      failures=$((failures + 1))
    fi
  done
}

expect 'sonavik-cli l' 'list'
expect 'sonavik-cli e' 'extract'
expect 'sonavik-cli list ' 'notes.txt set.arc voices'
expect 'sonavik-cli list s' 'set.arc'
expect 'sonavik-cli play set.arc ' ''
expect 'sonavik-cli play n' 'notes.txt'
expect 'sonavik-cli play --start ' ''
expect 'sonavik-cli play --start 1:02.5 n' 'notes.txt'
expect 'sonavik-cli play --start 5 set.arc ' ''
expect 'sonavik-cli extract set.arc ' 'voices'
expect 'sonavik-cli extract set.arc voices ' ''
expect 'sonavik-cli extract set.arc voices 1 ' ''
expect 'sonavik-cli list --long s' 'set.arc'
expect 'sonavik-cli extract --wide set.arc ' 'voices'
expect 'sonavik-cli --version ' ''
expect 'sonavik-cli lisp ' ''

# From the usage: "sonavik-cli COMMAND [--OPTION] ..." lines, each joined with
# the deeply indented lines that go on with it, and one line of the options that
# stand alone.
usage=$("$cli" --help | sed -e ':a' -e 'N' -e '$!ba' -e 's/\n \{20,\}/ /g')
commands=$(grep -oE 'sonavik-cli [a-z]+' <<<"$usage" | cut -d' ' -f2 | sort -u | xargs)
[ -n "$commands" ] || { echo "FAIL: no command in the usage" >&2; exit 1; }
expect 'sonavik-cli ' "$commands"
expect 'sonavik-cli -' "$(grep -E 'sonavik-cli --' <<<"$usage" | grep -oE -- '--[a-z-]+' | sort -u | xargs)"
for command in $commands; do
  expect "sonavik-cli $command -" "$(grep -E "sonavik-cli $command( |$)" <<<"$usage" |
    grep -oE -- '--[a-z-]+(=[a-z0-9]+)?' | sort -u | xargs)"
done

[ "$failures" -eq 0 ] || exit 1
echo "the completions offer what sonavik-cli takes"
