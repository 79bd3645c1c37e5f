#!/bin/sh
# Runs a program in a world where every file system is read-only but one folder, for tests
# that let a program wander its file browsers at random: whatever it is led to, it can only
# write inside the test's folder. Run it in a mount namespace of its own, e.g.
#   unshare --mount --propagation private sh read_only_world.sh FOLDER PROGRAM [ARGUMENTS...]
# Device nodes stay usable (a read-only mount leaves them writable); /proc and /sys are left
# as they are: nothing can be created there.
set -eu
# --read-only PATH (any number, before FOLDER): a path inside the folder that stays read-only,
# as an installed program's own files are.
keep=""
while [ "$1" = "--read-only" ]; do
    keep="$keep
$2"
    shift 2
done
folder=$1
shift
# Outside a mount namespace of its own the remounts below would turn the machine's own file
# systems read-only: refuse.
# unshare runs this script in place of itself, so its parent is the one that asked for the
# namespace, still outside it. (In a user namespace of its own the parent's cannot be read; a
# user without one could not remount anything.)
own=$(readlink /proc/self/ns/mnt)
parent=$(readlink "/proc/$PPID/ns/mnt" 2>/dev/null || echo unreadable)
if [ "$own" = "$parent" ]; then
    echo "read_only_world.sh: not in a mount namespace of its own; run it under unshare --mount" >&2
    exit 2
fi
# Mount points as /proc lists them, octal escapes (a blank is \040) turned back.
awk '{ print $5 "\t" $9 "\t" $6 }' /proc/self/mountinfo | while IFS="$(printf '\t')" read -r point type flags; do
    case "$type" in proc | sysfs | cgroup | cgroup2 | securityfs | debugfs | tracefs | pstore | bpf | fusectl | configfs | binfmt_misc | autofs | mqueue) continue ;; esac
    case "$point" in /proc | /proc/* | /sys | /sys/*) continue ;; esac
    case ",$flags," in *,ro,*) continue ;; esac
    point=$(printf '%b' "$(printf '%s' "$point" | sed 's/\\\([0-7][0-7][0-7]\)/\\0\1/g')")
    mount -o remount,bind,ro "$point"
done
# A bind mount starts with the flags of the mount it comes from.
mount --bind "$folder" "$folder"
mount -o remount,bind,rw "$folder"
printf '%s\n' "$keep" | while read -r path; do
    [ -n "$path" ] || continue
    mount --bind "$path" "$path"
    mount -o remount,bind,ro "$path"
done
exec "$@"
