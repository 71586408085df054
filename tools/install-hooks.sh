#!/bin/sh
# Installs the project's git hooks (tools/hooks/) into this clone: one command, safe to run again.
# The installed hook runs the hook of the checkout that commits, so every worktree of the clone
# uses its own branch's version of the check.
set -eu
cd "$(dirname "$0")/.."
hooks="$(git rev-parse --git-path hooks)"
mkdir -p "$hooks"
for hook in tools/hooks/*; do
  name="$(basename "$hook")"
  cat > "$hooks/$name" <<HOOK
#!/bin/sh
# Installed by tools/install-hooks.sh; runs tools/hooks/$name of the checkout that commits.
hook="\$(git rev-parse --show-toplevel)/tools/hooks/$name"
if [ -x "\$hook" ]; then exec "\$hook" "\$@"; fi
exit 0
HOOK
  chmod +x "$hooks/$name"
  echo "installed $hooks/$name"
done
