// The conversion and thumbnail runs must start and quit on a machine with no
// X server: with DISPLAY unset, and with DISPLAY naming a display where
// nothing listens (opening it would fail, so any attempt shows).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct TRun {
  int status = -1;
  std::string output;
};

// Runs the program with `args` and the current environment minus DISPLAY,
// plus DISPLAY=`display` when that is not empty.
TRun RunProgram(const std::vector<std::string>& args, const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  std::vector<char*> envp, argv;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string program = VEXA_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> argsCopy = args;
  for (auto& s : argsCopy) argv.push_back(s.data());
  argv.push_back(nullptr);

  TRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, size_t(n));
  close(pipeFds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

bool Listening(const sockaddr* address, socklen_t length) {
  const int fd = socket(address->sa_family, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool ok = connect(fd, address, length) == 0;
  close(fd);
  return ok;
}

// A display number with nothing behind it: no socket file, no abstract
// socket, no TCP port.
std::string DeadDisplay() {
  for (int n = 87; n < 200; ++n) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    if (access(path.c_str(), F_OK) == 0) continue;
    if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    std::memcpy(local.sun_path + 1, path.data(), path.size());  // abstract name
    if (Listening(reinterpret_cast<sockaddr*>(&local), socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size())))
      continue;
    sockaddr_in tcp{};
    tcp.sin_family = AF_INET;
    tcp.sin_port = htons(uint16_t(6000 + n));
    tcp.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (Listening(reinterpret_cast<sockaddr*>(&tcp), sizeof tcp)) continue;
    return ":" + std::to_string(n);
  }
  return "";
}

TEST(HeadlessStart, RunsWithoutAnyDisplay) {
  const std::string dead = DeadDisplay();
  ASSERT_FALSE(dead.empty());
  const std::vector<std::vector<std::string>> commandLines = {
      {"-noshow", "/nonexistent/model.dxf"},
      {"-NOSHOW", "model.obj"},
      {"-tn", "-s", "/nonexistent", "-d", "/nonexistent", "-w"},
      {"-tn", "-all"},
  };
  for (const auto& args : commandLines) {
    for (const std::string& display : {std::string(), dead}) {
      SCOPED_TRACE(args[0] + (display.empty() ? " without DISPLAY" : " with DISPLAY=" + display));
      const TRun run = RunProgram(args, display);
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(run.output.find("display"), std::string::npos) << run.output;
    }
  }
}

}  // namespace
