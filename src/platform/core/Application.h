// Program-wide application facts: editor flag, version, focus, reachability,
// the persistent data folder, quit requests.
#pragma once
#include <string>

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
 public:
  static bool isEditor();
  static void setIsEditor(bool v);
  static const std::string& version();
  static void setVersion(std::string v);
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  // Frames waited for the display's vertical blank per frame; 0 is vsync off.
  static int vSyncCount();
  static void setVSyncCount(int count);
  static bool isFocused();
  static void setFocused(bool focused);  // tells every component through OnApplicationFocus
  static NetworkReachability internetReachability();
  static void setInternetReachability(NetworkReachability r);
  // The persistent data folder; created on first use.
  static const std::string& persistentDataPath();
  static void setPersistentDataPath(std::string path);
  static const std::string& assetsPath();
  static void setAssetsPath(std::string path);
  static void Quit();
  static bool quitRequested();
  static void resetQuit();
};

}  // namespace platform
