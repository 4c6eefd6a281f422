#compdef kvadrel
# zsh completion of kvadrel, found in zsh's function path: the command's own bash completion through
# zsh's bashcompinit (what `eval "$(kvadrel completion zsh)"` sets up by hand).
autoload -U +X bashcompinit && bashcompinit
(( $+functions[compopt] )) || compopt() { :; }
eval "$(kvadrel completion bash 2>/dev/null)"
_bash_complete -F _kvadrel "$@"
