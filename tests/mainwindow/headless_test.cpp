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

#include "app/app_settings.h"
#include "app/conversion.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "mainwindow/about_form.h"
#include "model/mystring.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "support/core_test.h"
#include "support/corpus.h"
#include "support/files.h"
#include "textures/rwpng.h"
#include "textures/texture_settings.h"
#include "ui/my_bitmap.h"

extern char** environ;

namespace {

struct TRun {
  int status = -1;
  std::string output;
};

// Runs the program with `args` and the current environment minus DISPLAY,
// plus DISPLAY=`display` when that is not empty, plus `extraEnv`.
TRun RunProgram(const std::vector<std::string>& args, const std::string& display,
                const std::vector<std::string>& extraEnv = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) env.push_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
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
  };
  const std::vector<std::string> config = {"XDG_CONFIG_HOME=" + Make_Scratch_Dir("nodisplay").string()};
  for (const auto& args : commandLines) {
    for (const std::string& display : {std::string(), dead}) {
      SCOPED_TRACE(args[0] + (display.empty() ? " without DISPLAY" : " with DISPLAY=" + display));
      const TRun run = RunProgram(args, display, config);
      EXPECT_EQ(run.status, 1) << run.output;  // neither file exists
      EXPECT_EQ(run.output.find("display"), std::string::npos) << run.output;
    }
  }
}

// A window run goes on in the window program, with the same arguments: with
// no display to open, it is the window program that says so.
TEST(HeadlessStart, WindowRunReachesTheWindowProgram) {
  const std::string dead = DeadDisplay();
  ASSERT_FALSE(dead.empty());
  const std::vector<std::string> config = {"XDG_CONFIG_HOME=" + Make_Scratch_Dir("windowrun").string()};
  for (const std::string& display : {std::string(), dead}) {
    SCOPED_TRACE(display.empty() ? "without DISPLAY" : "with DISPLAY=" + display);
    const TRun run = RunProgram({std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj"}, display, config);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no display can be opened"), std::string::npos) << run.output;
  }
}

// A quiet run loads no window library. Builds that put the libraries into
// one shared object link the toolkit into every program, so there it can't.
TEST(HeadlessStart, QuietRunLoadsNoWindowLibrary) {
  if (VEXA_PROGRAM_LINKS_TOOLKIT) GTEST_SKIP() << "this build links the toolkit into every program";
  const TRun run = RunProgram({"-noshow", "/nonexistent/model.obj"}, "",
                              {"XDG_CONFIG_HOME=" + Make_Scratch_Dir("quietlibs").string(), "LD_DEBUG=files"});
  EXPECT_EQ(run.status, 1) << run.output;
  for (const char* library : {"file=libfltk", "file=libX11", "file=libxcb", "file=libGLX", "file=libGL."})
    EXPECT_EQ(run.output.find(library), std::string::npos) << library;
}

// One version everywhere: the command line names the version the caption shows.
TEST(ProgramVersion, CommandLineAndCaptionAgree) {
  const TRun run = RunProgram({"--version"}, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, std::string("Vexamorph 3D ") + app_version_number + "\n");
  EXPECT_EQ(std::string(app_version).find(app_version_number), 8u);
}

namespace fs = std::filesystem;

// The face count of a file as the program reads it; empty when it cannot.
std::string Faces(const std::string& path) {
  TVexaBase core;
  std::string totals, error;
  const int status = Vexa_Convert(core, path.c_str(), "-", 0, &totals, &error);
  core.Close_vexabase();
  vexa = nullptr;
  if (status != 0) return "";
  return totals.substr(totals.find("faces="));
}

// A preferences file in its own configuration folder whose output type is
// binary STL, written into `outFolder`, and OpenGL turned off.
class NoShowRun : public testing::Test {
 protected:
  void SetUp() override {
    scratch = Make_Scratch_Dir("noshow");
    config = scratch / "config";
    out = scratch / "out";
    fs::create_directories(config);
    fs::create_directories(out);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    {
      FakeUi ui;
      TVexaBase core;
      core.set.out.outputType = kOutStlBinary;
      core.set.render.useOgl = 0;
      core.Set_exportFlag();
      my_strcpy(core.Io().outFolders[core.exportFileKind], sizeof core.Io().outFolders[0], (out.string() + "/").c_str());
      core.Prefs().Save_Prefs();
      core.Close_vexabase();
      vexa = nullptr;
    }
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override { fs::remove_all(scratch); }
  TRun Run(const std::vector<std::string>& args) {
    return RunProgram(args, "", {"XDG_CONFIG_HOME=" + config.string()});
  }
  fs::path scratch, config, out;
};

TEST_F(NoShowRun, WritesThePreferredTypeIntoItsFolder) {
  CORPUS_PATH_OR_SKIP(input, "assimp-test-models/OBJ/box.obj");
  const TRun run = Run({"-noshow", input});
  ASSERT_EQ(run.status, 0) << run.output;
  const fs::path written = out / "box.stl";
  ASSERT_TRUE(fs::exists(written)) << run.output;
  const std::string faces = Faces(input);
  ASSERT_FALSE(faces.empty());
  EXPECT_EQ(Faces(written.string()), faces);
}

TEST_F(NoShowRun, WritesNothingAndFailsWithAMessage) {
  const std::string longPath = "/tmp/" + std::string(300, 'x') + ".obj";
  struct Case {
    std::string input, message;
  };
  std::vector<Case> cases = {
      {(scratch / "missing.obj").string(), "File does NOT exist"},
      {longPath, "too long"},
  };
  // A corpus model that a quiet run does not convert, where the corpus has it.
  if (const std::string plt = Corpus_Path("public-samples/tecplot/f16-aero_zaero_fepoint.plt"); !plt.empty())
    cases.push_back({plt, "not converted"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 80));
    const TRun run = Run({"-noshow", c.input});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(out));
  }
}

TEST_F(NoShowRun, ThumbnailsOffScreenWithoutDisplay) {
  const fs::path source = scratch / "models", dest = scratch / "pictures";
  fs::create_directories(source);
  fs::create_directories(dest);
  CORPUS_PATH_OR_SKIP(box, "assimp-test-models/OBJ/box.obj");
  CORPUS_PATH_OR_SKIP(spider, "assimp-test-models/STL/Spider_ascii.stl");
  fs::copy_file(box, source / "box.obj");
  fs::copy_file(spider, source / "spider.stl");
  const TRun run = Run({"-tn", "-s", source.string(), "-d", dest.string(), "-bm", "png", "-size", "128", "96",
                        "-obj", "-stl"});
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* name : {"box.png", "spider.png"}) {
    SCOPED_TRACE(name);
    const fs::path picture = dest / name;
    ASSERT_TRUE(fs::exists(picture)) << run.output;
    TMy_Bitmap bitmap(1);
    TVexaBase core;
    ASSERT_EQ(rwpng->Read_PNG_File(picture.c_str(), &bitmap), 1);
    EXPECT_EQ(bitmap.GetWidth(), 128);
    EXPECT_EQ(bitmap.GetHeight(), 96);
    // Not all one colour: the model shows against the background.
    const uint8_t* corner = bitmap.GetScanLine(0);
    int differing = 0;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
      const uint8_t* row = bitmap.GetScanLine(y);
      for (int x = 0; x < bitmap.GetWidth() * 3; ++x) differing += row[x] != corner[x % 3];
    }
    EXPECT_GT(differing, 100);
    core.Close_vexabase();
    vexa = nullptr;
  }
  // The preferences saved at the end hold the user's own thumbnail settings.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  TVexaBase saved;
  saved.Prefs().Initial_Prefs_Load();
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(saved.set.tex.thumbnailFormat, 1);
  EXPECT_STREQ(saved.Render().thumbInputPath, "");
  EXPECT_EQ(saved.set.tex.thumbnailSizeMode, 1);
  EXPECT_EQ(saved.set.render.useOgl, 0);
  saved.Close_vexabase();
  vexa = nullptr;
}

// A run without a window reads the stored settings and writes none back:
// after it, closing a changed model still asks.
TEST_F(NoShowRun, HeadlessRunsChangeNoStoredSetting) {
  const fs::path folder = config / "vexamorph";
  ASSERT_TRUE(fs::exists(folder));
  fs::path prefs;
  for (const auto& e : fs::directory_iterator(folder)) prefs = e.path();
  const std::string before = Read_File(prefs);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(Run({"-noshow", std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj"}).status, 0);
  EXPECT_EQ(Run({"-tn", "-s", "/nonexistent", "-d", out.string(), "-all"}).status, 1);
  EXPECT_EQ(Read_File(prefs), before);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  {
    FakeUi ui;
    TVexaBase core;
    core.Prefs().Initial_Prefs_Load();
    EXPECT_EQ(core.set.app.exitPromptMsg, 1);
    EXPECT_EQ(core.set.app.clearPromptMsg, 1);
    core.Close_vexabase();
    vexa = nullptr;
  }
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(NoShowRun, BadThumbnailOptionsReportWithW) {
  const TRun quiet = Run({"-tn", "-s", "/nonexistent", "-d", "/nonexistent"});
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.output.find("Errors with"), std::string::npos) << quiet.output;
  const TRun loud = Run({"-tn", "-s", "/nonexistent", "-d", out.string(), "-all", "-w"});
  EXPECT_EQ(loud.status, 1);
  EXPECT_NE(loud.output.find("Errors with Command Line Parameters:\n\n- Source folder does not exist\n\n- No bitmap type"
                             "\n\n- No bitmap size"),
            std::string::npos)
      << loud.output;
}

}  // namespace
