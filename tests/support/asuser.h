#pragma once
// A step of a test taken as another user of the machine, in a child process that takes his
// numbers: ids no account needs, as the system checks a file's permissions by number. Root
// alone can take them; a test asks `geteuid() == 0` first.

#include <functional>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// What `body` answers, run in a child process as the user `uid` of his own group (the same
// number) and the groups `groups` (as this user, who he is, where `uid` is his): "cannot
// become" when the child could not take them, and "killed" added when the body's process
// was killed.
inline std::string AsUser(uid_t uid, const std::vector<gid_t>& groups, const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string said;
        if (uid != ::geteuid()
            && (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0))
            said = "cannot become";
        else
            said = body();
        (void)!::write(fds[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? said + "killed" : said;
}
