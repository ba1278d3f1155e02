// Finding components by type across the world: subtypes included, in object
// creation order then component order, objects being destroyed and inactive
// ones left out, and destroyed components gone once the frame ends.
#include <gtest/gtest.h>

#include <string>

#include "Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

class Part : public Component {
  HC_COMPONENT(Part, Component)
};
HC_REGISTER_COMPONENT(Part)

class Wheel : public Part {
  HC_COMPONENT(Wheel, Part)
};
HC_REGISTER_COMPONENT(Wheel)

class Loose : public Component {
  HC_COMPONENT(Loose, Component)
};
HC_REGISTER_COMPONENT(Loose)

std::string names(const std::vector<Part*>& parts) {
  std::string out;
  for (Part* p : parts) out += (out.empty() ? "" : " ") + p->gameObject().name() + ":" + p->type().name;
  return out;
}

using FindObjectsTest = EngineTest;

TEST_F(FindObjectsTest, SubtypesInObjectThenComponentOrder) {
  GameObject& a = engine.CreateObject("A");
  GameObject& b = engine.CreateObject("B");
  b.AddComponent<Wheel>();
  a.AddComponent<Loose>();
  a.AddComponent<Wheel>();  // added after B's, but A was made first
  a.AddComponent<Part>();
  EXPECT_EQ(names(FindObjectsOfType<Part>()), "A:Wheel A:Part B:Wheel");
  EXPECT_EQ(FindObjectOfType<Part>(), a.GetComponent<Wheel>());
  EXPECT_EQ(a.GetComponent<Part>(), a.GetComponent<Wheel>());
  EXPECT_EQ(a.GetComponents<Part>().size(), 2u);
  EXPECT_EQ(b.GetComponent<Loose>(), nullptr);
  EXPECT_EQ(FindObjectsOfType<Transform>().size(), 2u);
}

TEST_F(FindObjectsTest, InactiveAndDestroyedLeftOut) {
  GameObject& a = engine.CreateObject("A");
  GameObject& b = engine.CreateObject("B");
  GameObject& c = engine.CreateObject("C");
  for (GameObject* go : {&a, &b, &c}) go->AddComponent<Part>();
  b.SetActive(false);
  EXPECT_EQ(names(FindObjectsOfType<Part>()), "A:Part C:Part");
  EXPECT_EQ(names(FindObjectsOfType<Part>(true)), "A:Part B:Part C:Part");

  Destroy(a);  // left out at once, though it lives to the end of the frame
  EXPECT_EQ(names(FindObjectsOfType<Part>(true)), "B:Part C:Part");
  EXPECT_EQ(FindObjectOfType<Part>(true), b.GetComponent<Part>());
  engine.Frame();
  EXPECT_EQ(names(FindObjectsOfType<Part>(true)), "B:Part C:Part");

  // A component destroyed alone goes too; the rest are still found after it.
  Destroy(b.GetComponent<Part>());
  engine.Frame();
  c.AddComponent<Wheel>();
  GameObject& d = engine.CreateObject("D");
  d.AddComponent<Part>();
  EXPECT_EQ(names(FindObjectsOfType<Part>(true)), "C:Part C:Wheel D:Part");
  engine.DestroyImmediate(&c);
  EXPECT_EQ(names(FindObjectsOfType<Part>(true)), "D:Part");
}

std::string tagged(const std::string& tag) {
  std::string out;
  for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) out += (out.empty() ? "" : " ") + go->name();
  return out;
}

TEST_F(FindObjectsTest, TagsFollowRetaggingInCreationOrder) {
  GameObject& a = engine.CreateObject("A");
  GameObject& b = engine.CreateObject("B");
  GameObject& c = engine.CreateObject("C");
  c.setTag("Enemy");
  a.setTag("Enemy");
  b.setTag("Enemy");
  EXPECT_EQ(tagged("Enemy"), "A B C");
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), &a);

  a.setTag("Player");  // moves between lists
  b.SetActive(false);
  EXPECT_EQ(tagged("Enemy"), "C");
  EXPECT_EQ(tagged("Player"), "A");
  EXPECT_EQ(tagged("Untagged"), "");
  b.SetActive(true);
  Destroy(c);
  EXPECT_EQ(tagged("Enemy"), "B");
  engine.Frame();
  GameObject& d = engine.CreateObject("D");
  d.setTag("Enemy");
  EXPECT_EQ(tagged("Enemy"), "B D");
  d.setTag("Untagged");
  EXPECT_EQ(tagged("Untagged"), "D");
  EXPECT_EQ(GameObject::FindWithTag("Untagged"), &d);
  EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
}

// Many tagged objects leaving in one frame, one of them retagged on its way
// out: the rest stay in creation order, and a retagged old object takes its
// place among newer ones.
TEST_F(FindObjectsTest, TagsStayInCreationOrderWhenManyLeaveAtOnce) {
  std::vector<GameObject*> made;
  for (int i = 0; i < 10; ++i) made.push_back(&engine.CreateObject("R" + std::to_string(i)));
  for (int i : {9, 3, 0, 6, 1, 8, 2, 7, 5}) made[static_cast<size_t>(i)]->setTag(i % 4 == 0 ? "Player" : "Enemy");
  EXPECT_EQ(tagged("Enemy"), "R1 R2 R3 R5 R6 R7 R9");
  for (int i : {1, 5, 9, 0}) Destroy(*made[static_cast<size_t>(i)]);
  made[7]->setTag("Player");  // moves lists in the frame it dies
  Destroy(*made[7]);
  engine.Frame();
  EXPECT_EQ(tagged("Enemy"), "R2 R3 R6");
  EXPECT_EQ(tagged("Player"), "R8");
  made[4]->setTag("Enemy");
  EXPECT_EQ(tagged("Enemy"), "R2 R3 R4 R6");
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), made[2]);
}

}  // namespace
}  // namespace platform
