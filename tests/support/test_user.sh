# Sourced by the tests that run a program as an ordinary user (the saver
# daemon and Wine refuse root, a read-only folder means nothing to root);
# they define fail and WORK.
#
# make_test_user NAME: creates the system user NAME (with a group of its
# own, no home, no shell) unless it exists; fails, naming why, when it
# cannot be made.
make_test_user() {
    local name=$1
    for _ in 1 2 3 4 5; do
        id "$name" >/dev/null 2>&1 && return 0
        useradd --system --user-group --no-create-home --shell /usr/sbin/nologin "$name" \
            2>"$WORK/useradd.err" || sleep 1 # another test may hold the lock on /etc/passwd
    done
    id "$name" >/dev/null 2>&1 || fail "cannot create the user $name: $(cat "$WORK/useradd.err")"
}
