#!/bin/sh
# wizard.sh KSRUN WIZARD DIR KEYS: the bundled post wizard run by ksrun
# --host with KEYS pressed, in a home of its own below DIR; then the post it
# saved (UTF-16 with CR LF, printed as UTF-8 lines), or "no post".
ksrun=$1
wizard=$2
home=$3/wizard
rm -rf "$home" && mkdir -p "$home" || exit 1
XDG_DATA_HOME=$home "$ksrun" --host --press "$4" "$wizard" "Files=/media/a.jpg|/media/b.jpg"
echo "exit=$?"
post=$home/Kestrune/PostWizard.txt
if [ -f "$post" ]; then iconv -f UTF-16 -t UTF-8 "$post" | tr -d '\r'; else echo "no post"; fi
