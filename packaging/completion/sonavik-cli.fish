# SPDX-License-Identifier: GPL-3.0-or-later
# Fish completion for sonavik-cli: the commands and options, then a file for
# the voice set, a folder for extract's DIR and nothing for voice numbers.

# The kind of the argument being typed: file, dir or number, from the
# command's arguments in their order.
function __sonavik_cli_argument_kind
    set -l words (commandline -opc)
    # The word after --start is its time, no argument.
    set -l arguments
    set -l skip 0
    for word in $words[3..-1]
        if test $skip -eq 1
            set skip 0
        else if test "$word" = --start
            set skip 1
        else if not string match -q -- '-*' $word
            set -a arguments $word
        end
    end
    if test $skip -eq 1
        return
    end
    switch $words[2]
        case list
            set -f kinds file
        case play
            set -f kinds file number
        case extract
            set -f kinds file dir number number
    end
    set -l index (math (count $arguments) + 1)
    echo $kinds[$index]
end

# True while the command is being typed: nothing but the program's name before it.
function __sonavik_cli_at_command
    test (count (commandline -opc)) -eq 1
end

complete -c sonavik-cli -f
complete -c sonavik-cli -n __sonavik_cli_at_command -a list -d 'Print the number, start and length of every voice'
complete -c sonavik-cli -n __sonavik_cli_at_command -a play -d 'Play one voice'
complete -c sonavik-cli -n __sonavik_cli_at_command -a extract -d 'Save voices as numbered .wav files'
complete -c sonavik-cli -n __sonavik_cli_at_command -l help -d 'Print the usage'
complete -c sonavik-cli -n __sonavik_cli_at_command -l version -d 'Print the version'
complete -c sonavik-cli -n '__fish_seen_subcommand_from list' -l long -d 'Also each voice\'s encoding, rate, channels, frames, duration and whether it plays'
complete -c sonavik-cli -n '__fish_seen_subcommand_from list' -l json -d 'One JSON document, written as the scan goes'
complete -c sonavik-cli -n '__fish_seen_subcommand_from list play extract' -l wide -d 'Also find voices whose fmt chunk follows other chunks'
complete -c sonavik-cli -n '__fish_seen_subcommand_from play' -l start -x -d 'Play from this time on: seconds or minutes:seconds'
complete -c sonavik-cli -n '__fish_seen_subcommand_from extract; and string match -q -- "-*" (commandline -ct)' -a '--decode --decode=wav --decode=flac' -d 'Save each voice decoded, as WAV or FLAC'
complete -c sonavik-cli -n '__fish_seen_subcommand_from extract; and string match -q -- "-*" (commandline -ct)' -a '--bits=16 --bits=24 --bits=32f' -d 'The width of decoded voices'
complete -c sonavik-cli -n 'test (__sonavik_cli_argument_kind) = file' -F
complete -c sonavik-cli -n 'test (__sonavik_cli_argument_kind) = dir' -a '(__fish_complete_directories (commandline -ct))'
