#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for dpkg-query, id, sudo and apt-get, so that its paths
# are proven whatever this machine has installed and whoever runs the suite:
#  - as root it runs apt-get itself, with the non-interactive front end, for the missing
#    packages alone, and nothing at all when none is missing;
#  - as a user with sudo it goes through `sudo -n`, the front end still reaching apt-get
#    (the stand-in sudo clears the environment as the real one does);
#  - as a user without sudo, or whose sudo wants a password, it installs nothing, fails, and
#    names the command to run.
# Usage: setup_test.sh SETUP_SH
set -u
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/bin
mkdir -p "$stubs"

# dpkg-query -W -f=FORMAT NAME: installed unless NAME is in STUB_MISSING ("all": none is).
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/bash
name=${!#}
if [ "$STUB_MISSING" = all ] || [[ " $STUB_MISSING " == *" $name "* ]]; then exit 1; fi
printf 'install ok installed'
STUB
cat >"$stubs/id" <<'STUB'
#!/bin/bash
[ "$1" = -u ] && echo "$STUB_UID"
STUB
# A sudo that never prompts: -n is required; "password" in STUB_SUDO makes it refuse as the
# real one does without a cached password. The command runs in a cleared environment.
cat >"$stubs/sudo" <<'STUB'
#!/bin/bash
echo "sudo $*" >>"$STUB_LOG"
[ "$1" = -n ] || { echo "sudo: would ask for a password" >&2; exit 1; }
[ "$STUB_SUDO" = password ] && { echo "sudo: a password is required" >&2; exit 1; }
shift
exec /usr/bin/env -i PATH="$PATH" STUB_LOG="$STUB_LOG" VIA=sudo "$@"
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $* [${DEBIAN_FRONTEND:-interactive}${VIA:+ via $VIA}]" >>"$STUB_LOG"
STUB
chmod +x "$stubs"/*
# The real tools it needs beside them (true for `sudo -n true`).
for tool in bash env grep true; do ln -s "$(type -P "$tool")" "$stubs/$tool"; done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME UID SUDO MISSING: runs setup.sh; sets status, log and err.
run() {
  local name=$1
  : >"$work/log"
  local path=$stubs
  if [ "$3" = none ]; then
    path=$work/nosudo
    mkdir -p "$path"
    for f in "$stubs"/*; do [ "$(basename "$f")" = sudo ] || ln -sf "$f" "$path/"; done
  fi
  env -i PATH="$path" STUB_LOG="$work/log" STUB_UID="$2" STUB_SUDO="$3" STUB_MISSING="$4" \
    bash "$setup" >"$work/out" 2>"$work/err"
  status=$?
  log=$(<"$work/log")
  err=$(<"$work/err")
  echo "--- $name: status $status"
  [ -n "$log" ] && echo "$log"
}

expect_log() {
  [ "$log" = "$2" ] || fail "$1: the calls were
$log
and not
$2"
}

run "root, nothing missing" 0 none ""
[ "$status" -eq 0 ] || fail "root, nothing missing: status $status"
expect_log "root, nothing missing" ""

run "root, two missing" 0 none "libcli11-dev clang"
[ "$status" -eq 0 ] || fail "root, two missing: status $status: $err"
expect_log "root, two missing" "apt-get update -qq [noninteractive]
apt-get install -y -qq --no-install-recommends libcli11-dev clang [noninteractive]"

run "user with sudo" 1000 yes "xvfb"
[ "$status" -eq 0 ] || fail "user with sudo: status $status: $err"
expect_log "user with sudo" "sudo -n true
sudo -n env DEBIAN_FRONTEND=noninteractive apt-get update -qq
apt-get update -qq [noninteractive via sudo]
sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb
apt-get install -y -qq --no-install-recommends xvfb [noninteractive via sudo]"

# Every package the build, the tests and the tools need is asked for on a bare machine.
run "root, bare machine" 0 none all
[ "$status" -eq 0 ] || fail "root, bare machine: status $status: $err"
install=$(grep '^apt-get install' <<<"$log")
for p in cmake g++ libsdl2-dev libpng-dev zlib1g-dev console-setup-linux libcli11-dev \
  libgtest-dev xvfb xdotool clang; do
  [[ " $install " == *" $p "* ]] || fail "bare machine: $p is not asked for: $install"
done

for sudo in password none; do
  run "user, sudo $sudo" 1000 "$sudo" "libcli11-dev"
  [ "$status" -ne 0 ] || fail "user, sudo $sudo: status 0 without installing"
  grep -q '^apt-get' <<<"$log" && fail "user, sudo $sudo: apt-get ran: $log"
  grep -qF "apt-get install -y --no-install-recommends libcli11-dev" <<<"$err" ||
    fail "user, sudo $sudo: the message does not name the command: $err"
done

[ "$failures" -eq 0 ] && echo "setup.sh: all paths as expected"
exit $((failures > 0))
