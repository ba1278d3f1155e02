// Crash test: the program plays a level with several save points on a copied
// assets folder and is killed (SIGKILL) at random moments, most of them inside
// a save commit; after every kill a short run boots again and dumps the state
// it loaded. It fails when a save the killed run had finished is lost, or when
// the game boots as new although a save existed.
//
//   hc_crash_test [--kills N] [--seed S] [--program PATH] [--keep]
//
// CI runs about 50 kills; a long run is `hc_crash_test --kills 1000`.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPoints = 6;  // save points in tests/crash/assets/templates/CrashSaveTower.json

struct Run {
  std::string out;
  bool killed = false;
  double seconds = 0;
};

std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Runs the program, killing it `killAfter` seconds after the start unless it ends first.
Run runProgram(const std::vector<std::string>& args, std::optional<double> killAfter) {
  int fds[2];
  if (::pipe(fds) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  // Line-buffered output, so that every line printed before the kill reaches us.
  static const bool haveStdbuf = ::access("/usr/bin/stdbuf", X_OK) == 0;
  std::vector<std::string> argv;
  if (haveStdbuf) argv = {"/usr/bin/stdbuf", "-oL"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto start = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    ::execv(cargs[0], cargs.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  Run r;
  char buf[4096];
  bool open = true;
  while (open) {
    int timeout = -1;
    if (killAfter && !r.killed) {
      double left = *killAfter - std::chrono::duration<double>(Clock::now() - start).count();
      if (left <= 0) {
        ::kill(pid, SIGKILL);
        r.killed = true;
        continue;
      }
      timeout = static_cast<int>(left * 1000) + 1;
      if (left < 0.002) timeout = 0;
    }
    pollfd p{fds[0], POLLIN, 0};
    int ready = ::poll(&p, 1, timeout);
    if (ready > 0) {
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) open = false;
      else r.out.append(buf, static_cast<size_t>(n));
    } else if (ready == 0 && killAfter && !r.killed) {
      // Busy-wait the last couple of milliseconds for a precise moment.
      while (std::chrono::duration<double>(Clock::now() - start).count() < *killAfter) {
      }
      ::kill(pid, SIGKILL);
      r.killed = true;
    }
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A kill that came after the program had ended is no kill.
  r.killed = r.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return r;
}

// True when the files show a commit cut short: a temporary file left, or the
// save and its backups in no state a finished commit leaves.
bool commitCutShort(const fs::path& data, const fs::path& cloud) {
  std::error_code ec;
  for (const fs::path& dir : {data, cloud})
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->path().filename().string().find(".tmp-") != std::string::npos) return true;
  auto sav = readFile(data / "qzvt_00.sav");
  auto b0 = readFile(data / "qzvt_0.bkp");
  auto b1 = readFile(data / "qzvt_1.bkp");
  auto b2 = readFile(data / "qzvt_2.bkp");
  if (sav.has_value() != b0.has_value()) return true;
  if (sav && b0 && *sav != *b0) return true;
  // Every save has a fresh random IV, so equal neighbours mean a rotation in progress.
  if (b0 && b1 && *b0 == *b1) return true;
  if (b1 && b2 && *b1 == *b2) return true;
  return false;
}

// Save points the dumped state holds as used (each object's fields come before its path).
int usedPoints(const std::string& dump) {
  int used = 0;
  size_t from = 0;
  const std::string key = "\"path\": \"";
  for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + key.size())) {
    size_t end = dump.find('"', at + key.size());
    std::string path = dump.substr(at + key.size(), end - at - key.size());
    if (path.rfind("CrashSaveTower/Point", 0) == 0 && dump.substr(from, at - from).find("\"isUsed\": true") != std::string::npos)
      ++used;
    from = end;
  }
  return used;
}

// The bundled assets with the save tower and a falling player torso added to the game scene.
void prepareAssets(const fs::path& assets) {
  fs::copy(HC_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  for (auto& t : fs::directory_iterator(fs::path(HC_TEST_DIR) / "crash" / "assets" / "templates"))
    fs::copy_file(t.path(), assets / "templates" / t.path().filename(), fs::copy_options::overwrite_existing);
  const fs::path scene = assets / "scenes" / "game.json";
  std::string text = *readFile(scene);
  size_t at = text.find('[', text.find("\"objects\""));
  if (at == std::string::npos) {
    std::cerr << "crash test: no objects array in " << scene << "\n";
    std::exit(2);
  }
  text.insert(at + 1,
              R"({"name": "CrashSaveTower", "template": "CrashSaveTower"}, )"
              R"({"name": "CrashPlayerTorso", "template": "CrashPlayerTorso"}, )");
  std::ofstream(scene, std::ios::trunc) << text;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 50;
  unsigned seed = static_cast<unsigned>(std::random_device{}());
  std::string program = HC_PROGRAM;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--kills" && i + 1 < argc) kills = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--program" && i + 1 < argc) program = argv[++i];
    else if (a == "--keep") keep = true;
    else {
      std::cerr << "usage: hc_crash_test [--kills N] [--seed S] [--program PATH] [--keep]\n";
      return 2;
    }
  }
  std::mt19937 rng(seed);
  char tmpl[] = "/tmp/hc-crash-XXXXXX";
  if (!::mkdtemp(tmpl)) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path work = tmpl, assets = work / "assets", data = work / "data", cloud = work / "cloud";
  prepareAssets(assets);
  auto args = [&](std::vector<std::string> more) {
    std::vector<std::string> a = {program, "--assets", assets.string(), "--data-dir", data.string(),
                                  "--cloud-dir", cloud.string(), "--seed", std::to_string(rng())};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  // The title holds the world until the input script taps play (about 6 s).
  const std::vector<std::string> play = {"--seconds", "12"};
  // A short run: the game scene is loaded and dumped before the torso reaches the first point.
  const fs::path dumpFile = work / "dump.json";
  const std::vector<std::string> check = {"--frames", "130", "--dump", dumpFile.string()};

  // One uninterrupted game measures how long a run lasts; kills fall within it.
  Run full = runProgram(args(play), std::nullopt);
  if (count(full.out, ">>> Game Saved: ") != kPoints + 1) {
    std::cerr << "crash test: a whole run should save " << kPoints + 1 << " times:\n" << full.out;
    return 2;
  }
  const double span = full.seconds;
  fs::remove_all(data);
  fs::remove_all(cloud);

  int killed = 0, insideCommit = 0, finished = 0, loads = 0, backups = 0, lost = 0, newAfterSave = 0, games = 0;
  int loaded = 0;        // save points used in the game the last check loaded
  int committed = -1;    // progress of the latest save known to be finished; -1 for none
  auto started = Clock::now();
  while (killed < kills) {
    std::uniform_real_distribution<double> when(0.0, span);
    Run r = runProgram(args(play), when(rng));
    const bool firstBoot = r.out.find(">>> Initializing First Boot") != std::string::npos;
    if (firstBoot && committed >= 0) {
      ++newAfterSave;
      std::cerr << "crash test: a run booted as new after a save (kill " << killed << ")\n";
    }
    const int saves = count(r.out, ">>> Game Saved: ");
    // A first boot's first save is the new game; every later save is one more point.
    if (saves > 0) committed = std::max(committed, firstBoot ? saves - 1 : loaded + saves);
    if (r.killed) {
      ++killed;
      if (commitCutShort(data, cloud)) ++insideCommit;
    } else {
      ++finished;
    }

    Run c = runProgram(args(check), std::nullopt);
    const bool checkNew = c.out.find(">>> Initializing First Boot") != std::string::npos;
    if (c.out.find(">>> Loading Saved Game") != std::string::npos) ++loads;
    if (c.out.find(">>> Backup Loaded") != std::string::npos) ++backups;
    std::string dump = readFile(dumpFile).value_or("");
    fs::remove(dumpFile);
    const int now = usedPoints(dump);
    if (checkNew && committed >= 0) {
      ++newAfterSave;
      std::cerr << "crash test: the game booted as new after a save (kill " << killed << ")\n";
    } else if (now < committed) {
      ++lost;
      std::cerr << "crash test: kill " << killed << " lost a save: " << committed << " points saved, " << now
                << " loaded\n";
    }
    if (count(c.out, ">>> Game Saved: ") > 0) committed = std::max(committed, now);
    loaded = now;
    committed = std::max(committed, now);
    if (loaded == kPoints) {  // every point used: a new game in fresh folders
      ++games;
      fs::remove_all(data);
      fs::remove_all(cloud);
      loaded = 0;
      committed = -1;
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::cout << "crash test (seed " << seed << "): " << killed << " kills, " << insideCommit
            << " inside a commit; " << finished << " runs ended before their kill; " << loads
            << " loads of a saved game, " << backups << " from a backup; " << games << " games played through; "
            << lost << " saves lost; " << newAfterSave << " new games after a save; " << seconds << " s\n";
  if (!keep) fs::remove_all(work);
  else std::cout << "kept " << work << "\n";
  return lost == 0 && newAfterSave == 0 ? 0 : 1;
}
