// Messages by handler name: argument conversion, dropped arguments, object
// references, missing receivers, and delivery up and down the hierarchy.
#include <gtest/gtest.h>

#include <cstdio>

#include "Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

namespace tr = testing_trace;

// The values skip 1, so a 2 that arrives as mood:2 shows that the number itself is carried, not a
// position in the list.
enum class Mood { Calm = 0, Angry = 2 };

class Receiver : public Component {
  HC_COMPONENT(Receiver, Component)
  static void Register(TypeBuilder<Receiver>& t) {
    // SendMessage finds a method by the text given here, and the parameter type of the method
    // bound to it decides how the argument is converted. A method left out of this chain cannot be
    // reached by name.
    t.handler("TakeInt", &Receiver::TakeInt)
        .handler("TakeFloat", &Receiver::TakeFloat)
        .handler("TakeBool", &Receiver::TakeBool)
        .handler("TakeString", &Receiver::TakeString)
        .handler("TakeMood", &Receiver::TakeMood)
        .handler("TakeObject", &Receiver::TakeObject)
        .handler("TakeReceiver", &Receiver::TakeReceiver)
        .handler("Ping", &Receiver::Ping);
  }
  void TakeInt(int v) { tr::add("int:" + std::to_string(v)); }
  void TakeFloat(float v) {
    char buf[32];
    // %g drops trailing zeros, so 3 is recorded as float:3 and 2.5 as float:2.5; std::to_string
    // would give 3.000000 and break the expected texts.
    std::snprintf(buf, sizeof buf, "float:%g", v);
    tr::add(buf);
  }
  void TakeBool(bool v) { tr::add(v ? "bool:true" : "bool:false"); }
  void TakeString(std::string v) { tr::add("string:" + v); }
  void TakeMood(Mood m) { tr::add("mood:" + std::to_string(static_cast<int>(m))); }
  // Null is a legal argument here and is tested before the name is read, because a destroyed
  // object is delivered as null.
  void TakeObject(GameObject* g) { tr::add("object:" + (g ? g->name() : std::string("null"))); }
  void TakeReceiver(Ref<Receiver> r) {
    tr::add("receiver:" + (r ? r->gameObject().name() : std::string("null")));
  }
  void Ping() { tr::add("ping:" + gameObject().name()); }
};
HC_REGISTER_COMPONENT(Receiver)

// Inherits every handler and adds one of its own.
class LoudReceiver : public Receiver {
  // The base named here is what brings in Receiver's handlers: Register below adds only Shout, yet
  // the type also answers Ping.
  HC_COMPONENT(LoudReceiver, Receiver)
  static void Register(TypeBuilder<LoudReceiver>& t) { t.handler("Shout", &LoudReceiver::Shout); }
  void Shout() { tr::add("shout"); }
};
HC_REGISTER_COMPONENT(LoudReceiver)

using MessageTest = EngineTest;

TEST_F(MessageTest, ArgumentsConvertToWhatTheHandlerTakes) {
  GameObject& go = engine.CreateObject("R");
  go.AddComponent<Receiver>();
  struct Case {
    const char* handler;
    Value arg;
    const char* expect;  // empty: the conversion fails with an error
  };
  // Floats are cut towards zero, so -2.9 gives -2 where rounding down would give -3. Text must be
  // a number as a whole: "42" converts, "4x" does not. For bool, nonzero numbers such as 0.5 are
  // true, and "yes" is refused although "True" and "false" are accepted.
  const Case cases[] = {
      {"TakeInt", 7, "int:7"},
      {"TakeInt", 2.9f, "int:2"},
      {"TakeInt", -2.9f, "int:-2"},
      {"TakeInt", "42", "int:42"},
      {"TakeInt", true, "int:1"},
      {"TakeInt", "4x", ""},
      {"TakeInt", Value(), ""},
      {"TakeFloat", 3, "float:3"},
      {"TakeFloat", "2.5", "float:2.5"},
      {"TakeFloat", false, "float:0"},
      {"TakeFloat", "", ""},
      {"TakeBool", 0, "bool:false"},
      {"TakeBool", 5, "bool:true"},
      {"TakeBool", 0.5f, "bool:true"},
      {"TakeBool", "True", "bool:true"},
      {"TakeBool", "false", "bool:false"},
      {"TakeBool", "yes", ""},
      {"TakeString", 5, "string:5"},
      {"TakeString", 2.5f, "string:2.5"},
      {"TakeString", true, "string:True"},
      {"TakeString", "as is", "string:as is"},
      {"TakeString", Value(go), "string:R"},
      {"TakeMood", 2, "mood:2"},
      {"TakeMood", 2.0f, "mood:2"},
      {"Ping", 99, "ping:R"},  // a handler without a parameter drops the argument
      {"Ping", "anything", "ping:R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " <- " + c.arg.describe());
    // Without clearing, an error logged by one failing case would still be there for the next and
    // upset its error count.
    Log::Clear();
    // The result counts deliveries, not handlers found: a handler whose argument cannot be
    // converted adds 0.
    int delivered = go.SendMessage(c.handler, c.arg);
    if (*c.expect) {
      EXPECT_EQ(delivered, 1);
      EXPECT_EQ(tr::take(), c.expect);
      EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    } else {
      EXPECT_EQ(delivered, 0);
      EXPECT_EQ(tr::take(), "");
      EXPECT_TRUE(Log::Contains("cannot pass the argument"));
    }
  }
}

TEST_F(MessageTest, ObjectArgumentsArriveAsPointersOrRefsOfTheRightType) {
  GameObject& go = engine.CreateObject("R");
  go.AddComponent<Receiver>();
  GameObject& sender = engine.CreateObject("Sender");
  auto* senderReceiver = sender.AddComponent<Receiver>();

  go.SendMessage("TakeObject", Value(sender));
  go.SendMessage("TakeReceiver", Value(Ref<Receiver>(senderReceiver)));
  // The cast makes this a value that holds an object, which happens to be null, and it is
  // delivered. A plain Value() holds nothing and is refused by TakeInt in the table above.
  go.SendMessage("TakeObject", Value(static_cast<Object*>(nullptr)));
  EXPECT_EQ(tr::take(), "object:Sender receiver:Sender object:null");

  // A GameObject is not a Receiver; a number is not an object.
  EXPECT_EQ(go.SendMessage("TakeReceiver", Value(sender)), 0);
  // Both refused sends return 0 and leave no trace line, so the handler is not run with a null in
  // place of the wrong argument.
  EXPECT_EQ(go.SendMessage("TakeObject", 3), 0);
  EXPECT_EQ(tr::take(), "");
  EXPECT_TRUE(Log::Contains("cannot pass the argument"));

  // A destroyed object arrives as null.
  Value held(sender);
  // Destroy only marks the object; it goes at the end of the frame. The frame must therefore run
  // before the held value reads as null.
  Destroy(sender);
  engine.Frame();
  go.SendMessage("TakeObject", held);
  EXPECT_EQ(tr::take(), "object:null");
}

TEST_F(MessageTest, MissingReceiverIsAnErrorOnlyWhenOneIsRequired) {
  GameObject& go = engine.CreateObject("Lonely");
  go.AddComponent<Receiver>();
  // The tolerant send comes first because the next check wants an empty error log, and the plain
  // send after it writes an error.
  EXPECT_EQ(go.SendMessage("Nobody", 1, SendMessageOptions::DontRequireReceiver), 0);
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  EXPECT_EQ(go.SendMessage("Nobody"), 0);
  EXPECT_TRUE(Log::Contains("SendMessage Nobody has no receiver!"));
}

TEST_F(MessageTest, EveryComponentWithTheHandlerReceivesItIncludingInheritedOnes) {
  GameObject& go = engine.CreateObject("R");
  go.AddComponent<Receiver>();
  auto* loud = go.AddComponent<LoudReceiver>();
  loud->setEnabled(false);  // disabled components still receive messages
  // Two deliveries come from one object: one to the Receiver and one to the disabled LoudReceiver
  // through its inherited handler. Shout exists only on the latter, hence 1.
  EXPECT_EQ(go.SendMessage("Ping"), 2);
  EXPECT_EQ(go.SendMessage("Shout"), 1);
  EXPECT_EQ(tr::take(), "ping:R ping:R shout");
}

// The members are references, so they are bound in the initializer list, in the order they are
// declared. Each parent must be declared before its children, since make reads the parent to place
// the new object.
class MessageTreeTest : public EngineTest {
 protected:
  // root -> mid -> leaf, root -> off (inactive) -> offChild, root -> plain (no receiver)
  MessageTreeTest()
      : root(make("root", nullptr)),
        mid(make("mid", &root)),
        leaf(make("leaf", &mid)),
        off(make("off", &root)),
        offChild(make("offChild", &off)) {
    engine.CreateObject("plain", &root.transform());
    // Only off has its own flag cleared. offChild stays switched on itself and is inactive only
    // through its parent.
    off.SetActive(false);
  }
  GameObject& make(const char* name, GameObject* parent) {
    // A null parent gives a root object; otherwise the new object hangs below the parent's
    // transform.
    GameObject& g = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    g.AddComponent<Receiver>();
    return g;
  }
  GameObject &root, &mid, &leaf, &off, &offChild;
};

TEST_F(MessageTreeTest, UpwardsGoesThroughTheParentsAndBroadcastThroughTheActiveSubtree) {
  // The walk starts at the object itself, so leaf, mid and root make 3. The broadcast from root
  // also gives 3: off and offChild are inactive, and plain has no handler to count.
  EXPECT_EQ(leaf.SendMessageUpwards("Ping"), 3);
  EXPECT_EQ(tr::take(), "ping:leaf ping:mid ping:root");
  EXPECT_EQ(root.BroadcastMessage("Ping"), 3);
  EXPECT_EQ(tr::take(), "ping:root ping:mid ping:leaf");
  EXPECT_EQ(mid.BroadcastMessage("TakeInt", 4), 2);
  EXPECT_EQ(tr::take(), "int:4 int:4");
}

TEST_F(MessageTreeTest, InactiveObjectsReceiveNothing) {
  EXPECT_EQ(off.SendMessage("Ping"), 0);
  // An inactive object that does have the handler reports the same error as one without it.
  EXPECT_TRUE(Log::Contains("SendMessage Ping has no receiver!"));
  EXPECT_EQ(offChild.SendMessage("Ping", {}, SendMessageOptions::DontRequireReceiver), 0);
  EXPECT_EQ(off.BroadcastMessage("Ping", {}, SendMessageOptions::DontRequireReceiver), 0);
  EXPECT_EQ(tr::take(), "");
  off.SetActive(true);
  // Switching off back on wakes the whole branch, so the broadcast now counts off and offChild.
  EXPECT_EQ(off.BroadcastMessage("Ping"), 2);
  EXPECT_EQ(tr::take(), "ping:off ping:offChild");
}

}  // namespace
}  // namespace platform
