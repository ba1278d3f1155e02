// Scene data: building objects from JSON, templates with overrides, references,
// cloning, and the errors bad files give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "support/EngineTest.h"
#include "support/ScratchFolder.h"

namespace platform {
namespace {

// Carries one field of each kind the tests put through scene data: numbers, flag, text, vector,
// object and component references, list and nested struct. The defaults matter, since tests rely
// on 3 for count and 0 for limit.lo when the data leaves them out.
class Probe : public Component {
  HC_COMPONENT(Probe, Component)
  int count = 3;
  float speed = 1.5f;
  bool armed = false;
  std::string label = "probe";
  Vector3 offset;
  Ref<GameObject> target;
  Ref<Probe> peer;
  std::vector<int> codes;
  // A nested struct is read through its own Fields method, so an object with only "hi" changes
  // that member and leaves lo at its default.
  struct Limit {
    float lo = 0, hi = 1;
    void Fields(FieldVisitor& v) { v("lo", lo); v("hi", hi); }
  } limit;
  // Left out of Fields on purpose of the test: it shows the count that was in place when Awake
  // ran, and -1 means that Awake has not run.
  int awakeSeenCount = -1;
  void Awake() override { awakeSeenCount = count; }
  // The names given here are the JSON keys. Loading and dumping use them, and a key in a file that
  // matches none is an error, so renaming one breaks the data that uses it.
  void Fields(FieldVisitor& v) override {
    v("count", count);
    v("speed", speed);
    v("armed", armed);
    v("label", label);
    v("offset", offset);
    v("target", target);
    v("peer", peer);
    v("codes", codes);
    v("limit", limit);
  }
};
HC_REGISTER_COMPONENT(Probe)

class SceneDataTest : public testsupport::EngineTest {
 protected:
  Engine engine;
};

// A points at B and B's child, both listed after it, so references can be resolved only once the
// objects exist, and still before Awake. An inactive object is a valid target, unlike in
// GameObject::Find.
TEST_F(SceneDataTest, BuildsObjectsFieldsAndReferencesBeforeAwake) {
  auto r = LoadSceneText(R"({"objects": [
    {"name": "A", "tag": "Player", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "count": 7, "speed": 2, "label": "x", "offset": [1, 0, 0],
                     "target": "B/Child", "peer": "B", "codes": [4, 5], "limit": {"hi": 9}}]},
    {"name": "B", "components": [{"type": "Probe"}], "children": [{"name": "Child", "active": false}]}
  ]})", "test.json");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.roots.size(), 2u);
  GameObject& a = *r.roots[0];
  auto* p = a.GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->awakeSeenCount, 7) << "fields are set before Awake";
  EXPECT_EQ(p->speed, 2.0f);
  EXPECT_EQ(p->label, "x");
  EXPECT_EQ(a.tag(), "Player");
  EXPECT_EQ(a.layer(), 9);
  // A turn of 90 degrees about Y takes forward from +Z to +X.
  EXPECT_NEAR(a.transform().forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(p->target.get()->name(), "Child");
  EXPECT_FALSE(p->target->activeSelf());
  // The data names an object, but the field is a component reference, so the loader looks up the
  // Probe on B.
  EXPECT_EQ(p->peer.get(), r.roots[1]->GetComponent<Probe>());
  EXPECT_EQ(p->codes, (std::vector<int>{4, 5}));
  EXPECT_EQ(p->limit.lo, 0.0f);
  EXPECT_EQ(p->limit.hi, 9.0f);
}

// One broken document and the text its error must contain. The first member also becomes part of
// the test's name.
struct BadCase {
  const char* what;
  const char* json;
  const char* expect;  // fragments the one-line error must hold
};

class SceneDataErrors : public SceneDataTest, public ::testing::WithParamInterface<BadCase> {};

// Each case checks the same contract: the result is not ok, the error names the file and the fault
// on a single line, and no object stays behind.
TEST_P(SceneDataErrors, NameFileObjectPathAndLeaveNothingBehind) {
  const BadCase& c = GetParam();
  auto r = LoadSceneText(c.json, "bad.json");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
  // Runs a frame before counting, so that the check also holds for objects whose removal or start
  // waits for the frame loop.
  engine.Frame();
  EXPECT_TRUE(engine.objects().empty()) << "a failed load must not half-load";
}

// The big numbers are picked to catch narrowing. 4294967296 is 2^32 and would wrap to 0 in a
// 32-bit int; 4294967305 would wrap to 9, a layer another test accepts. 1e400 is too large for a
// double and fails in parsing, while 1e300 and -1e39 fit a double but not a float, so the field
// check must catch them. In the line break case the JSON escape yields a real line break, which
// the error has to print as a backslash and an n to stay on one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDataErrors,
    ::testing::Values(
        BadCase{"unknown type", R"({"objects": [{"name": "R", "children": [{"name": "K", "components": [{"type": "Nope"}]}]}]})",
                "object 'R/K': component 'Nope': unknown component type"},
        BadCase{"unknown field", R"({"objects": [{"name": "R", "components": [{"type": "Probe", "cuont": 1}]}]})",
                "object 'R': component 'Probe': unknown field 'cuont'"},
        BadCase{"wrong value type", R"({"objects": [{"name": "R", "components": [{"type": "Probe", "count": "three"}]}]})",
                "field 'count': expects a whole number"},
        BadCase{"bad vector", R"({"objects": [{"name": "R", "components": [{"type": "Probe", "offset": [1, 2]}]}]})",
                "field 'offset'"},
        BadCase{"dangling reference", R"({"objects": [{"name": "R", "components": [{"type": "Probe", "target": "Missing/Thing"}]}]})",
                "dangling reference 'Missing/Thing'"},
        BadCase{"reference without the component", R"({"objects": [{"name": "R", "components": [{"type": "Probe", "peer": "S"}]}, {"name": "S"}]})",
                "'S' has no Probe"},
        BadCase{"unknown tag", R"({"objects": [{"name": "R", "tag": "Enemy"}]})", "unknown tag 'Enemy'"},
        BadCase{"unknown layer", R"({"objects": [{"name": "R", "layer": "Nowhere"}]})", "unknown layer"},
        BadCase{"unknown object key", R"({"objects": [{"name": "R", "postion": [0, 0, 0]}]})", "unknown key 'postion'"},
        BadCase{"missing template", R"({"objects": [{"name": "R", "template": "NoSuchTemplate"}]})", "NoSuchTemplate"},
        BadCase{"not JSON", R"({"objects": [)", "not valid JSON"},
        BadCase{"whole number beyond int", R"({"objects": [{"name": "R", "components": [{"type": "Probe", "count": 4294967296}]}]})",
                "field 'count': expects a whole number"},
        BadCase{"whole float beyond int", R"({"objects": [{"name": "R", "components": [{"type": "Probe", "count": 1e20}]}]})",
                "field 'count': expects a whole number"},
        BadCase{"layer beyond int", R"({"objects": [{"name": "R", "layer": 4294967305}]})", "unknown layer"},
        BadCase{"number beyond a double", R"({"objects": [{"name": "R", "position": [1e400, 0, 0]}]})",
                "not valid JSON"},
        BadCase{"number beyond a float", R"({"objects": [{"name": "R", "position": [1e300, 0, 0]}]})",
                "object 'R': position: expects numbers within float range"},
        BadCase{"field beyond a float", R"({"objects": [{"name": "R", "components": [{"type": "Probe", "speed": -1e39}]}]})",
                "field 'speed': expects a number within float range"},
        BadCase{"line break in a name", R"({"objects": [{"name": "R\nS", "tag": "Nope"}]})",
                "object 'R\\nS': unknown tag 'Nope'"},
        BadCase{"name not a string", R"({"objects": [{"name": "R", "children": [{"name": 5}]}]})",
                "bad.json: object 'R/5': the name must be a string"},
        BadCase{"template instance name not a string", R"({"objects": [{"name": {"a": 1}, "template": "X"}]})",
                "object '{\"a\":1}': the name must be a string"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "bad vector" becomes
      // "bad_vector". The results must stay unique, so two cases may not differ in punctuation
      // alone. The cast is needed because isalnum is undefined for negative char values.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Repeats open and close n times around inner: nested("[", "", "]", 2) gives "[[]]".
std::string nested(const std::string& open, const std::string& inner, const std::string& close, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += open;
  s += inner;
  for (int i = 0; i < n; ++i) s += close;
  return s;
}

// Deep files must fail cleanly, not run out of stack while building, copying or
// printing a value in an error.
TEST_F(SceneDataTest, DeepNestingFailsWithOneLine) {
  // Deep enough that one stack frame per level could exhaust the stack. The last case uses only
  // 240 levels and expects the message about objects, so that limit is checked apart from the
  // general one on values.
  const int n = 50000;
  struct Case {
    const char* what;
    std::string json;
    const char* expect;
  } cases[] = {
      {"deep vector", R"({"objects": [{"name": "R", "position": [)" + nested("[", "", "]", n) + R"(, 0, 0]}]})",
       "nest more than"},
      {"deep field value",
       R"({"objects": [{"name": "R", "components": [{"type": "Probe", "label": )" + nested(R"({"a": )", "1", "}", n) + "}]}]}",
       "nest more than"},
      {"deep children", R"({"objects": [)" + nested(R"({"name": "d", "children": [)", R"({"name": "e"})", "]}", n) + "]}",
       "nest more than"},
      {"children just over the object limit",
       R"({"objects": [)" + nested(R"({"name": "d", "children": [)", R"({"name": "e"})", "]}", 240) + "]}",
       "objects nest more than"},
  };
  // The cases share one engine, so each must leave it empty or the next would fail as well. The
  // label is added to the messages because a failure would not otherwise say which case it came
  // from.
  for (auto& c : cases) {
    auto r = LoadSceneText(c.json, "deep.json");
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.error.find("deep.json"), std::string::npos) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.what << ": " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.what;
    engine.Frame();
    EXPECT_TRUE(engine.objects().empty()) << c.what;
  }
  // The counterpart: 100 wrappers around one object load without error, so the object limit must
  // not fall to that depth.
  auto ok = LoadSceneText(R"({"objects": [)" + nested(R"({"name": "d", "children": [)", R"({"name": "e"})", "]}", 100) + "]}",
                          "deep.json");
  EXPECT_TRUE(ok.ok) << ok.error;
}

// Entries of a template that are not objects are reported with the template's
// file and object path, whichever way an instance merges into them.
TEST_F(SceneDataTest, OddTemplateEntriesFailWithTheirPath) {
  // Templates are looked up in a templates folder below the assets path, so the test fixtures take
  // the place of the game's own assets.
  Application::setAssetsPath(std::string(HC_TEST_DIR) + "/platform/data/fixtures");
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"objects": [{"template": "OddEntries", "components": [{"type": "Probe"}]}]})",
       "templates/OddEntries.json: object 'Odd': every component needs a \"type\""},
      {R"({"objects": [{"template": "OddEntries", "overrides": {"x": {"active": false}}}]})",
       "override path 'x' is not in the template"},
  };
  // The first case merges into the template's component list and must blame the template's file,
  // not odd.json. The second addresses a path that the template does not offer as an object.
  for (auto& c : cases) {
    auto r = LoadSceneText(c.json, "odd.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
    // The failure has to come with a specific message, not with the general "unexpected error"
    // wording.
    EXPECT_EQ(r.error.find("unexpected error"), std::string::npos) << r.error;
  }
}

// A caller can use file, path and message separately. The error text is the three joined, as in
// "parts.json: object 'R/K': tag must be a string".
TEST_F(SceneDataTest, FailuresKeepTheFileAndObjectPathApart) {
  auto r = LoadSceneText(R"({"objects": [{"name": "R", "children": [{"name": "K", "tag": 3}]}]})", "parts.json");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.file, "parts.json");
  EXPECT_EQ(r.path, "R/K");
  EXPECT_EQ(r.message, "tag must be a string");
  EXPECT_EQ(r.error, "parts.json: object 'R/K': tag must be a string");
}

// Templates 8 wide at each of 16 levels stay within the nesting limits but
// would make 8^16 objects: the load stops at the object cap.
TEST_F(SceneDataTest, TemplatesThatMultiplyWithoutEndAreRefused) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time from writing to and deleting the
  // same folder.
  const fs::path dir = fs::path(::testing::TempDir()) / ("hc-template-bomb-" + std::to_string(::getpid()));
  fs::create_directories(dir / "templates");
  // Bomb0 to Bomb14 each list eight instances of the next level and Bomb15 lists none, so the
  // nesting does end. Levels 0 to 5 add up to 37449 objects and level 6 alone would add 262144, so
  // the cap is passed long before the depth runs out.
  for (int level = 0; level < 16; ++level) {
    std::string kids;
    for (int i = 0; i < 8 && level < 15; ++i)
      kids += std::string(i ? ", " : "") + R"({"template": "Bomb)" + std::to_string(level + 1) + "\"}";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete before the load reads it.
    std::ofstream(dir / "templates" / ("Bomb" + std::to_string(level) + ".json"))
        << R"({"name": "L)" << level << R"(", "children": [)" << kids << "]}";
  }
  const std::string saved = Application::assetsPath();
  Application::setAssetsPath(dir.string());
  auto r = LoadSceneText(R"({"objects": [{"name": "Top", "template": "Bomb0"}]})", "bomb.json");
  // The assets path is shared by the whole process, so it is put back, and the folder removed,
  // before the checks. The result holds its own strings and does not need the files any more.
  Application::setAssetsPath(saved);
  fs::remove_all(dir);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("the load would make more than 100000 objects"), std::string::npos) << r.error;
  // The path names the object in the scene that started the expansion, not one deep inside the
  // templates.
  EXPECT_EQ(r.error, "bomb.json: object 'Top': the load would make more than 100000 objects");
  engine.Frame();
  EXPECT_TRUE(engine.objects().empty());
}

TEST_F(SceneDataTest, AFolderInPlaceOfASceneFileIsAnError) {
  std::string dir = ::testing::TempDir() + "/hc-scene-folder.json";
  // On some platforms, Linux among them, a folder can be opened like a file and fails only when
  // read, so checking the open alone would not be enough.
  std::filesystem::create_directories(dir);
  auto r = LoadSceneFile(dir);
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("hc-scene-folder.json: cannot read the file"), std::string::npos) << r.error;
}

// Src refers to its own child and to itself, and Inner refers to an object outside the tree. This
// covers both rules of cloning: a reference into the copied tree moves to the matching object in
// the copy, and one that leaves the tree keeps its target.
TEST_F(SceneDataTest, ClonesThroughFieldsAndRemapsInnerReferences) {
  auto r = LoadSceneText(R"({"objects": [
    {"name": "Outside"},
    {"name": "Src", "components": [{"type": "Probe", "count": 5, "target": "Src/Inner", "peer": "Src"}],
     "children": [{"name": "Inner", "components": [{"type": "Probe", "target": "Outside"}]}]}
  ]})", "clone.json");
  ASSERT_TRUE(r.ok) << r.error;
  GameObject& src = *r.roots[1];
  GameObject* copy = Instantiate(src, Vector3{5, 0, 0}, Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Src (Clone)");
  auto* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->count, 5);
  ASSERT_TRUE(p->target);
  EXPECT_TRUE(p->target->transform().IsChildOf(copy->transform())) << "inner refs point at the copy";
  // A component reference is remapped as well, here to the copied Probe itself.
  EXPECT_EQ(p->peer.get(), p);
  auto* inner = copy->transform().Find("Inner")->gameObject().GetComponent<Probe>();
  EXPECT_EQ(inner->target.get(), r.roots[0]) << "outer refs stay";
  EXPECT_EQ(copy->transform().position().x, 5.0f);
}

// One takes the template as it is apart from its position, while Two changes count on its Probe
// and the layer of its Arm. The override's Probe entry is merged into the template's Probe by
// type, which is why the label survives.
TEST_F(SceneDataTest, TemplatesTakeOverridesAndResolveRefsInsideTheInstance) {
  Application::setAssetsPath(std::string(HC_TEST_DIR) + "/platform/data/fixtures");
  auto r = LoadSceneText(R"({"objects": [
    {"name": "One", "template": "Pair", "position": [1, 0, 0]},
    {"name": "Two", "template": "Pair",
     "overrides": {"": {"components": [{"type": "Probe", "count": 9}]}, "Arm": {"layer": 9}}}
  ]})", "tpl.json");
  ASSERT_TRUE(r.ok) << r.error;
  auto* one = r.roots[0]->GetComponent<Probe>();
  auto* two = r.roots[1]->GetComponent<Probe>();
  EXPECT_EQ(one->count, 3);
  EXPECT_EQ(two->count, 9);
  EXPECT_EQ(two->label, "pair") << "fields the override leaves out keep the template's";
  // Both instances hold the same reference text from the template, so it has to be resolved inside
  // each instance and not by a search of the whole scene, which would give both the same object.
  EXPECT_TRUE(one->target->transform().IsChildOf(r.roots[0]->transform()));
  EXPECT_TRUE(two->target->transform().IsChildOf(r.roots[1]->transform()));
  EXPECT_EQ(two->target->layer(), 9);
  EXPECT_EQ(one->target->layer(), 0);
  // Made after Two was built, and still with a count of 3: overrides apply to one instance and do
  // not change the template that later ones are built from.
  GameObject* three = InstantiateTemplate("Pair", Vector3{0, 5, 0}, Quaternion::identity());
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->GetComponent<Probe>()->awakeSeenCount, 3);
  // A name that would lead out of the templates folder yields null.
  EXPECT_EQ(InstantiateTemplate("../etc/passwd"), nullptr);
  Application::setAssetsPath(HC_SOURCE_ASSETS);
}

// An area's file may hold bodies that must be their own transform root: they
// are placed where the entry puts them under the area, then stand alone.
TEST_F(SceneDataTest, SceneRootEntriesStandAloneWhereTheirParentPutsThem) {
  auto r = LoadSceneText(R"({"objects": [
    {"name": "Area", "position": [10, 0, 0], "rotation": [0, 90, 0],
     "components": [{"type": "Probe", "target": "Bot/Head", "peer": "Bot"}],
     "children": [
       {"name": "Ground"},
       {"name": "Bot", "sceneRoot": true, "position": [0, 0, 2],
        "components": [{"type": "Probe", "target": "/Area/Ground", "count": 5}],
        "children": [{"name": "Head", "position": [0, 1, 0], "sceneRoot": false}]}]}
  ]})", "area.json");
  ASSERT_TRUE(r.ok) << r.error;
  GameObject& area = *r.roots[0];
  // The references are written as the file nests the objects: "Bot/Head" from Area, and
  // "/Area/Ground" from the root. They still have to resolve although Bot is no longer under Area
  // afterwards.
  auto* areaProbe = area.GetComponent<Probe>();
  ASSERT_NE(areaProbe->peer.get(), nullptr) << "references written relative to the area still resolve";
  Transform& bot = areaProbe->peer->transform();
  EXPECT_EQ(bot.parent(), nullptr);
  EXPECT_EQ(&bot.root(), &bot);
  // Only Ground is left under Area.
  EXPECT_EQ(area.transform().childCount(), 1);
  EXPECT_LT(Vector3::Distance(bot.position(), Vector3(12, 0, 0)), 1e-4f);
  EXPECT_NEAR(bot.forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(areaProbe->target->transform().parent(), &bot) << "its own children stay with it";
  EXPECT_LT(Vector3::Distance(areaProbe->target->transform().position(), Vector3(12, 1, 0)), 1e-4f);
  auto* botProbe = bot.GetComponent<Probe>();
  EXPECT_EQ(botProbe->awakeSeenCount, 5) << "it wakes with the load";
  EXPECT_EQ(botProbe->target->name(), "Ground");
  EXPECT_EQ(GameObject::Find("Bot"), &bot.gameObject());

  // A number is not taken as a flag, so 1 is refused instead of being read as true.
  auto bad = LoadSceneText(R"({"objects": [{"name": "A", "children": [{"name": "B", "sceneRoot": 1}]}]})", "bad.json");
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("object 'A/B': sceneRoot must be true or false"), std::string::npos) << bad.error;
}

// A template file is read once per engine: instances in a running engine keep
// what it read, and the next engine (the next run) reads the file as it is now.
TEST_F(SceneDataTest, EachEngineReadsTemplateFilesAnew) {
  namespace fs = std::filesystem;
  testsupport::ScratchFolder dir("hc-template-edit");
  fs::create_directories(dir / "templates");
  // Opening the stream empties the old file, and the temporary closes it at once, so the next read
  // sees only the new text.
  auto write = [&](const std::string& text) { std::ofstream(dir / "templates" / "Changing.json") << text; };
  write(R"({"name": "Old", "components": [{"type": "Probe", "count": 1}]})");
  testsupport::ScopedAssetsPath assets(dir.path().string());
  // Name, the probe's count and the children of one instance, or "none".
  auto instance = [&]() -> std::string {
    GameObject* go = InstantiateTemplate("Changing");
    if (!go) return "none";
    auto* probe = go->GetComponent<Probe>();
    std::string seen = go->name() + " " + std::to_string(probe ? probe->count : -1) + " " +
                       std::to_string(go->childObjects().size());
    Engine::current().DestroyImmediate(go);
    return seen;
  };
  std::vector<std::string> seen{instance()};
  write(R"({"name": "New", "components": [{"type": "Probe", "count": 2}], "children": [{"name": "Kid"}]})");
  seen.push_back(instance());
  {
    // While this engine lives it is the current one, so the template call goes to it and not to
    // the fixture's engine. It reads the edited file for its first instance and serves the second
    // from memory, after the file is deleted.
    Engine next;
    seen.push_back(instance());
    fs::remove(dir / "templates" / "Changing.json");
    seen.push_back(instance());
  }
  {
    Engine last;
    // Emptied first, so that the message found below must come from this attempt.
    Log::Clear();
    seen.push_back(instance());
    EXPECT_TRUE(Log::Contains("Cannot instantiate template 'Changing'"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Old 1 0", "Old 1 0", "New 2 1", "New 2 1", "none"}));
}

// Counts its updates, so a component skipped or run twice in a frame shows up as a wrong total.
class Counter : public Component {
  HC_COMPONENT(Counter, Component)
  int updates = 0;
  void Update() override { ++updates; }
};
HC_REGISTER_COMPONENT(Counter)

// On its second frame destroys a victim at once and tries a broken template,
// while the Update phase is still looping over its list.
class Wrecker : public Component {
  // Holds its victim by Ref and counts its own frames, so the damage happens once, in the middle
  // of a run with normal frames before and after it.
  HC_COMPONENT(Wrecker, Component)
  Ref<GameObject> victim;
  int updates = 0;
  void Update() override {
    if (++updates != 2) return;
    // Both calls can remove components while the loop is running: one destroys a finished object,
    // the other fails and takes back what it had built. If the list closed up under the loop, a
    // later component could slip into a place already passed and miss its turn.
    Engine::current().DestroyImmediate(victim.get());
    EXPECT_EQ(InstantiateTemplate("Broken"), nullptr);
  }
};
HC_REGISTER_COMPONENT(Wrecker)

TEST_F(SceneDataTest, ImmediateDestructionDuringUpdateSkipsNoOtherComponent) {
  Application::setAssetsPath(std::string(HC_TEST_DIR) + "/platform/data/fixtures");
  GameObject& victim = engine.CreateObject("Victim");
  victim.AddComponent<Counter>();
  auto* wrecker = engine.CreateObject("Wrecker").AddComponent<Wrecker>();
  wrecker->victim = &victim;
  std::vector<Counter*> counters;
  for (int i = 0; i < 20; ++i) counters.push_back(engine.CreateObject("C").AddComponent<Counter>());
  engine.RunFrames(3);
  for (Counter* c : counters) EXPECT_EQ(c->updates, 3);
  // The wrecker and its twenty counters make 21.
  EXPECT_EQ(engine.objects().size(), 21u) << "the victim and the rolled-back copy are gone";
  Application::setAssetsPath(HC_SOURCE_ASSETS);
}

// Searches the dump for short fragments, so other fields may be added freely, but the space after
// each colon is part of what is expected.
TEST_F(SceneDataTest, DumpListsObjectsWithFields) {
  auto r = LoadSceneText(R"({"objects": [{"name": "D", "components": [{"type": "Probe", "count": 42}]}]})", "d.json");
  ASSERT_TRUE(r.ok) << r.error;
  std::string dump = DumpObjectsJson();
  EXPECT_NE(dump.find("\"path\": \"D\""), std::string::npos);
  EXPECT_NE(dump.find("\"count\": 42"), std::string::npos);
}

}  // namespace
}  // namespace platform
