# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion for sonavik-cli: the commands and options, then a file for
# the voice set, a folder for extract's DIR and nothing for voice numbers.

# Each command's arguments by kind, in their order, and its options.
declare -gA _sonavik_cli_arguments=([list]="file" [play]="file number" [extract]="file dir number number")
declare -gA _sonavik_cli_options=([list]="--long --json --wide" [play]="--wide --start" [extract]="--wide --decode --decode=wav --decode=flac --bits=16 --bits=24 --bits=32f")
# The options whose value is the next word: a time, offered nothing.
_sonavik_cli_value_options=" --start "
_sonavik_cli_global_options="--help --version"

_sonavik_cli()
{
    local cur prev words cword
    _init_completion || return

    local command="" arguments=0 i
    for ((i = 1; i < cword; i++)); do
        if [[ -z $command ]]; then
            command=${words[i]}
        elif [[ $_sonavik_cli_value_options == *" ${words[i]} "* ]]; then
            i=$((i + 1))
        elif [[ ${words[i]} != -* ]]; then
            arguments=$((arguments + 1))
        fi
    done

    if [[ -n $command && $_sonavik_cli_value_options == *" $prev "* ]]; then
        COMPREPLY=()
    elif [[ -z $command && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$_sonavik_cli_global_options" -- "$cur"))
    elif [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "${!_sonavik_cli_arguments[*]}" -- "$cur"))
    elif [[ -v _sonavik_cli_arguments[$command] && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "${_sonavik_cli_options[$command]}" -- "$cur"))
    elif [[ -v _sonavik_cli_arguments[$command] ]]; then
        _sonavik_cli_complete_argument "$command" "$arguments"
    fi
}

# Completes argument $2 (counted from 0) of command $1 by its kind.
_sonavik_cli_complete_argument()
{
    local kinds=(${_sonavik_cli_arguments[$1]})
    case ${kinds[$2]} in
    file) _filedir ;;
    dir) _filedir -d ;;
    esac
}
complete -F _sonavik_cli sonavik-cli
