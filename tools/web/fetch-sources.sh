#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the desktop build links, at exactly the
# versions installed here, into DEST. The deb-src entries are derived from this machine's own apt
# sources (every "deb" entry becomes a "deb-src" one) inside a private apt state, so the system's
# apt configuration is left as it is and no archive address is written into the project.
# Usage: fetch-sources.sh DEST PACKAGE=VERSION...
set -euo pipefail
dest="$1"; shift
state="$dest/.apt"
mkdir -p "$state/lists/partial" "$state/archives/partial" "$state/parts"
: > "$state/sources.list"

# One-line format: "deb [opts] URI suite comps" -> "deb-src ...".
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$state/sources.list"
done
# deb822 format: stanzas whose Types include "deb" get Types: deb-src.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk 'BEGIN { RS=""; ORS="\n\n" }
       /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && !/(^|\n)Enabled:[ \t]*no/ {
         gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" \
    > "$state/parts/$(basename "$f")"
done

apt_opts=(
  -o "Dir::Etc::SourceList=$state/sources.list"
  -o "Dir::Etc::SourceParts=$state/parts"
  -o "Dir::State::Lists=$state/lists"
  -o "Dir::Cache::Archives=$state/archives"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
  -o "Debug::NoLocking=1"
)
# apt hands downloads to the unprivileged _apt user, which cannot write into a folder of ours.
if [ "$(id -u)" -eq 0 ]; then
  apt_opts+=(-o "APT::Sandbox::User=root")
fi

apt-get "${apt_opts[@]}" update -qq
cd "$dest"
for pinned in "$@"; do
  name="${pinned%%=*}"
  version="${pinned#*=}"
  upstream="${version#*:}"; upstream="${upstream%-*}"
  if compgen -G "${name}-*/" >/dev/null && [ -f "$name.version" ] && [ "$(cat "$name.version")" = "$version" ]; then
    continue
  fi
  rm -rf "${name}"-*/ "$name.version"
  # A security update may have replaced the installed revision in the archive (and a mirror may
  # lack the newest one); any revision of the same upstream version carries the same code with at
  # most a fix more, so try the installed one first and then the others, newest first.
  candidates=("$version")
  while read -r v; do
    u="${v#*:}"
    if [ "${u%-*}" = "$upstream" ] && [ "$v" != "$version" ]; then candidates+=("$v"); fi
  done < <(apt-cache "${apt_opts[@]}" showsrc "$name" | sed -n 's/^Version: //p' | sort -Vru)
  got=""
  for v in "${candidates[@]}"; do
    if apt-get "${apt_opts[@]}" source -qq "$name=$v" >/dev/null 2>&1; then got="$v"; break; fi
  done
  if [ -z "$got" ]; then
    echo "fetch-sources: no source of $name $upstream could be fetched" >&2
    exit 1
  fi
  [ "$got" = "$version" ] || echo "fetch-sources: $name $version is not in the archive, took $got" >&2
  echo "$version" > "$name.version"
done
