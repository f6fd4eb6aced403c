# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the words zsh's completion offers for a command line, one a line:
# it types the line and a Tab into an interactive zsh on a pseudo-terminal,
# where every word the completion adds is also written to a file.
# usage: zsh -f ZshOffers.zsh COMPLETION-FOLDER LINE
zmodload zsh/zpty
hits=$(mktemp)
# The prompt marks each point where the shell waits for input; its text is
# split in the command, so that the command's echo never reads as a prompt.
zpty shell zsh -f -i
setup=(
  "PS1='<rea''dy>'"
  "fpath=(${(q)1} \$fpath)"
  "autoload -U compinit"
  "compinit -u -D"
  "zstyle ':completion:*' menu no"
  "compadd() { local -a words; builtin compadd -O words \"\$@\"; print -rl -- \$words >> ${(q)hits}; builtin compadd \"\$@\" }"
)
# One line, so that the first prompt comes once all of it has run.
zpty -w shell "${(j:; :)setup}"
zpty -r shell output '*<ready>*'
# The Tab, then Ctrl-U to drop the line; the newline brings the next prompt.
zpty -w shell "$2"$'\t'$'\x15'
zpty -r shell output '*<ready>*'
zpty -d shell
cat $hits
rm -f $hits
