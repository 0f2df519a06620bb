# SPDX-License-Identifier: GPL-3.0-or-later
# The user's language for the launcher's texts and for the help document a
# new start directory gets (the demo's too): English when the user's
# languages ask for it before Russian, read as the program reads them
# (LANGUAGE's list when set, else the first set of LC_ALL, LC_MESSAGES and
# LANG), else Russian, the program's own.
help_language() {
    for name in $(printf '%s' "${LANGUAGE:-${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}}" | tr ':' ' '); do
        case "$name" in
            en | en[_.@]*) echo en; return ;;
            ru | ru[_.@]*) break ;;
        esac
    done
    echo ru
}
