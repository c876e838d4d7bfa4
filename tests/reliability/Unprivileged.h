#pragma once

#include <QByteArray>
#include <functional>
#include <string>

// Runs code as an unprivileged user, where permission bits stop a process as they stop a
// user; root ignores them. The calling process may be root: the code then runs in a forked
// child that drops to the user nobody, and what it returns comes back through a pipe.
class Unprivileged {
  public:
    // Runs `body` as the unprivileged user and returns what it returned; on failure, empty
    // with `failure` saying why.
    static QByteArray run(const std::function<QByteArray()>& body, std::string& failure);
};
