// Which rigid body a collider moves with follows the hierarchy: re-parenting
// any ancestor, or adding and removing a body above it, finds the body again.
#include "PhysicsFixture.h"

namespace platform::testing {
namespace {

using ColliderBodyTest = PhysicsTest;

// Root -> Frame -> Shell (a box) and Frame -> Sensor (a sphere trigger); no body of its own.
struct Rider {
  GameObject* root;
  BoxCollider* shell;
  SphereCollider* sensor;
};

Rider MakeRider(Engine& engine, Vector3 pos) {
  GameObject& root = engine.CreateObject("Rider");
  root.transform().setPosition(pos);
  GameObject& frame = engine.CreateObject("Frame", &root.transform());
  GameObject& shell = engine.CreateObject("Shell", &frame.transform());
  shell.transform().setLocalPosition({0, 0.5f, 0});
  auto* box = shell.AddComponent<BoxCollider>();
  box->setSize({0.6f, 0.6f, 0.6f});
  GameObject& sensorGo = engine.CreateObject("Sensor", &frame.transform());
  auto* sphere = sensorGo.AddComponent<SphereCollider>();
  sphere->setRadius(0.3f);
  sphere->setIsTrigger(true);
  return {&root, box, sphere};
}

TEST_F(ColliderBodyTest, CollidersTwoLevelsBelowAReparentedRootRideTheNewBody) {
  Physics::setGravity(Vector3::zero());
  BoxCollider& cartBox = Box("Cart", {0, 1, 0}, {3, 2, 3});
  Rigidbody& cart = Body(cartBox, 50);
  Rider rider = MakeRider(engine, {10, 0, 0});
  engine.RunSeconds(0.1f);
  ASSERT_EQ(rider.shell->attachedRigidbody(), nullptr);
  ASSERT_EQ(rider.sensor->attachedRigidbody(), nullptr);

  // Seated half inside the cart's box: as a part of the cart it pushes nothing.
  rider.root->transform().SetParent(&cartBox.transform(), true);
  rider.root->transform().setLocalPosition({0, 0.5f, 0});
  engine.RunSeconds(0.5f);
  EXPECT_EQ(rider.shell->attachedRigidbody(), &cart);
  EXPECT_EQ(rider.sensor->attachedRigidbody(), &cart);
  EXPECT_LT((cart.transform().position() - Vector3{0, 1, 0}).magnitude(), 0.01f) << "the rider shoved the cart";
  EXPECT_LT(cart.velocity().magnitude(), 0.01f);

  // The cart carries its shape along (the shell sticks out of the cart's top).
  cart.setVelocity({2, 0, 0});
  engine.RunSeconds(1.0f);
  EXPECT_GT(cart.transform().position().x, 1.5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(rider.shell->transform().position() + Vector3{0, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(&hit.collider->gameObject(), &rider.shell->gameObject());

  // Out again and lifted clear, it stays where it was left while the cart drives on.
  cart.setVelocity(Vector3::zero());
  rider.root->transform().SetParent(nullptr, true);
  rider.root->transform().setPosition(rider.root->transform().position() + Vector3{0, 3, 0});
  const Vector3 left = rider.shell->transform().position();
  engine.RunSeconds(0.1f);
  EXPECT_EQ(rider.shell->attachedRigidbody(), nullptr);
  EXPECT_EQ(rider.sensor->attachedRigidbody(), nullptr);
  const float cartX = cart.transform().position().x;
  cart.setVelocity({2, 0, 0});
  engine.RunSeconds(0.5f);
  EXPECT_GT(cart.transform().position().x, cartX + 0.5f);
  EXPECT_EQ(rider.shell->transform().position(), left);
  ASSERT_TRUE(Physics::Raycast(left + Vector3{0, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(&hit.collider->gameObject(), &rider.shell->gameObject());
}

TEST_F(ColliderBodyTest, ARiderMovedFromOneBodyToAnotherLeavesTheFirst) {
  Physics::setGravity(Vector3::zero());
  BoxCollider& aBox = Box("A", {0, 1, 0}, {1, 1, 1});
  Rigidbody& a = Body(aBox);
  BoxCollider& bBox = Box("B", {20, 1, 0}, {1, 1, 1});
  Rigidbody& b = Body(bBox);
  Rider rider = MakeRider(engine, {0, 3, 0});
  rider.root->transform().SetParent(&aBox.transform(), true);
  engine.RunSeconds(0.1f);
  ASSERT_EQ(rider.shell->attachedRigidbody(), &a);
  // Only the frame in the middle moves over.
  rider.shell->transform().parent()->SetParent(&bBox.transform(), false);
  engine.RunSeconds(0.1f);
  EXPECT_EQ(rider.shell->attachedRigidbody(), &b);
  EXPECT_EQ(rider.sensor->attachedRigidbody(), &b);
  // The first body drives off without it.
  a.setVelocity({0, 0, 3});
  engine.RunSeconds(0.5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(rider.shell->transform().position() + Vector3{0, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(&hit.collider->gameObject(), &rider.shell->gameObject());
}

TEST_F(ColliderBodyTest, RemovingABodyHandsItsCollidersToTheNextBodyUp) {
  Physics::setGravity(Vector3::zero());
  BoxCollider& truckBox = Box("Truck", {0, 1, 0}, {3, 2, 3});
  Rigidbody& truck = Body(truckBox, 100);
  GameObject& seat = engine.CreateObject("Seat", &truckBox.transform());
  seat.transform().setLocalPosition({0, 3, 0});  // clear of the truck's box
  Rider rider = MakeRider(engine, {0, 4, 0});
  rider.root->transform().SetParent(&seat.transform(), true);
  Rigidbody* own = rider.root->AddComponent<Rigidbody>();
  own->setIsKinematic(true);
  engine.RunSeconds(0.1f);
  ASSERT_EQ(rider.shell->attachedRigidbody(), own);
  ASSERT_EQ(rider.sensor->attachedRigidbody(), own);

  Destroy(own);
  engine.RunSeconds(0.1f);
  EXPECT_EQ(rider.shell->attachedRigidbody(), &truck);
  EXPECT_EQ(rider.sensor->attachedRigidbody(), &truck);

  // A body given back takes them again.
  Rigidbody* back = rider.root->AddComponent<Rigidbody>();
  back->setIsKinematic(true);
  engine.RunSeconds(0.1f);
  EXPECT_EQ(rider.shell->attachedRigidbody(), back);
  EXPECT_EQ(rider.sensor->attachedRigidbody(), back);
}

}  // namespace
}  // namespace platform::testing
