// The engine core: component lifecycle, deferred destruction, finding objects, scene loads,
// timed calls, guarded handlers, cameras and transforms, and the random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/harness.h"
#include "fixtures/fixture_roots.h"
#include "platform/component_registry.h"
#include "platform/main_thread.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/controls.h"
#include "support/log_capture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// What the probes did, in order: "label.event".
std::vector<std::string>& journal() {
  // Function-local, so it is built on first use and shared by every probe and test in the process.
  // The fixture has to clear it, or lines of one test would satisfy the checks of the next.
  static std::vector<std::string> lines;
  return lines;
}

// The whole line has to match: "camera.found leaf" is not found by asking for "camera.found".
bool journaled(const std::string& line) {
  return std::find(journal().begin(), journal().end(), line) != journal().end();
}

// A line that was never written gets journal().size(), one past the last index. A check that a
// comes before b therefore fails when a is missing but holds when just b is missing, so b needs a
// presence or count check of its own.
size_t journalIndex(const std::string& line) {
  return static_cast<size_t>(std::find(journal().begin(), journal().end(), line) - journal().begin());
}

long journalCount(const std::string& line) { return std::count(journal().begin(), journal().end(), line); }

// A component that writes its lifecycle to the journal and runs optional test hooks.
class Probe : public platform::Component {
 public:
  // A hook left empty is skipped, because calling an empty std::function would throw. Each hook
  // receives the probe itself, so it can schedule calls on it.
  struct Hooks {
    std::function<void(Probe&)> awake, start, update, destroyed;
  };

  explicit Probe(std::string label, Hooks initialHooks = {})
      : hooks(std::move(initialHooks)), label_(std::move(label)) {
    // Methods are registered in the constructor rather than in awake(), so a probe on an inactive
    // object, which has not woken yet, still answers a broadcast. The name must match the string
    // passed to broadcastMessage letter for letter.
    registerMethod("DetroyMe", [this] { note("DetroyMe"); });
    registerMethod("mark", [this] { note("mark"); });
  }
  // Written separately from "onDestroy", so that a test can tell the end of a component's life in
  // the scene from the release of its memory. label_ is still intact here, as members go after the
  // destructor's body.
  ~Probe() override { note("deleted"); }

  void awake() override {
    note("awake");
    // The result of the search becomes part of the line: a probe labelled "camera" that looks for
    // "leaf" writes "camera.found leaf" or "camera.missing leaf". The search runs inside awake(),
    // which shows how much of the scene exists at that moment.
    if (!findOnAwake.empty())
      note(scene().find(findOnAwake) ? "found " + findOnAwake : "missing " + findOnAwake);
    if (!findChildOnAwake.empty())
      note(gameObject().findChild(findChildOnAwake) ? "found " + findChildOnAwake
                                                    : "missing " + findChildOnAwake);
    // Runs last, so a hook that throws still leaves the "awake" line and the search results in the
    // journal.
    if (hooks.awake) hooks.awake(*this);
  }
  void start() override {
    note("start");
    if (hooks.start) hooks.start(*this);
  }
  void update() override {
    // Counted before the hook runs. An update whose hook throws is counted too, which the test of
    // guarded handlers relies on when it expects three updates from a probe that fails three
    // times.
    ++updates;
    note("update");
    if (hooks.update) hooks.update(*this);
  }
  void onDestroy() override {
    note("onDestroy");
    if (hooks.destroyed) hooks.destroyed(*this);
  }

  void note(const std::string& what) const { journal().push_back(label_ + "." + what); }

  // Public and replaceable while the scene runs: several tests swap hooks.update between ticks to
  // change what the same probe does next.
  Hooks hooks;
  std::string findOnAwake;
  std::string findChildOnAwake;
  int updates = 0;

 private:
  std::string label_;
};

// The fixture calls this for every test, while the registration lasts for the whole process; the
// static flag keeps it to a single call of registerComponentType.
void registerProbe() {
  static bool done = false;
  if (done) return;
  done = true;
  // Builds a probe from the fields of a scene entry. Absent fields fall back to the label "probe"
  // and to empty search names, and an empty name makes awake() skip that search.
  platform::registerComponentType("Probe", [](const platform::SceneFields& f) {
    auto p = std::make_unique<Probe>(f.string("label").value_or("probe"));
    p->findOnAwake = f.string("findOnAwake").value_or("");
    p->findChildOnAwake = f.string("findChildOnAwake").value_or("");
    return p;
  });
}

// The text matters: the guarded-handler test looks for it after the handler's name in the log
// line.
[[noreturn]] void fail() { throw std::runtime_error("deliberate failure"); }

class EngineCoreTest : public ::testing::Test {
 protected:
  // The type has to be registered before a test loads a scene that names "Probe". The journal is
  // cleared here as well as in the destructor, because the harness is a member and is torn down
  // after the destructor's body, when its probes may still write "deleted" lines.
  EngineCoreTest() {
    registerProbe();
    journal().clear();
  }
  ~EngineCoreTest() override { journal().clear(); }

  // Looks among inactive objects too, and throws with the object's name instead of returning null,
  // so a mistake in a scene ends the test with a readable message rather than a crash.
  Probe& probeOn(const std::string& objectName) {
    GameObject* o = h.scene().findIncludingInactive(objectName);
    Probe* p = o ? o->getComponent<Probe>() : nullptr;
    if (!p) throw std::runtime_error("no probe on " + objectName);
    return *p;
  }

  // Without a parent the object becomes a root of the current scene. The scene owns it, so the
  // reference is good until the object is destroyed or another scene is loaded.
  GameObject& make(const std::string& name, GameObject* parent = nullptr) {
    return h.scene().createObject(name, parent);
  }

  // Declared before the harness, so it is built first and destroyed last; the harness never exists
  // without it.
  testsupport::FixtureRoots roots;
  teeter::Harness h;
};

// --- Lifecycle ---

TEST_F(EngineCoreTest, EveryAwakeOfASceneSeesAllItsRootsAndTemplateTrees) {
  // No tick follows the load, so whatever the journal holds below was written while the scene was
  // being loaded.
  h.load("CoreLifecycle");
  // The first root finds an object of the last root, and the other way round.
  EXPECT_TRUE(journaled("camera.found leaf"));
  EXPECT_TRUE(journaled("leaf.found Main Camera"));
  // The entry built from a template sees its own children, and gets the entry's name.
  EXPECT_TRUE(journaled("treeRoot.found arm/hand"));
  ASSERT_NE(h.find("fromTemplate"), nullptr);
  EXPECT_EQ(h.find("fromTemplate")->position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(h.find("hand")->path(), "fromTemplate/arm/hand");
  // Nothing starts while the scene loads.
  EXPECT_FALSE(journaled("camera.start"));
}

TEST_F(EngineCoreTest, AnInstantiatedTemplateWakesOnceItsWholeTreeExists) {
  h.load("CoreFind");
  GameObject* tree = h.scene().instantiate("Prefabs/CoreProbeTree");
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(journaled("treeRoot.found arm/hand"));
  // An index below the size means that the line exists. The child woke as well, within the call to
  // instantiate, since no tick has run.
  EXPECT_LT(journalIndex("hand.awake"), journal().size());
  EXPECT_EQ(h.scene().instantiate("Prefabs/CoreNoSuchTemplate"), nullptr);
}

TEST_F(EngineCoreTest, AnInactiveObjectWakesWhenActivatedAndStartsInTheNextTick) {
  h.load("CoreLifecycle");
  // Two ticks show that time alone does not wake the child; the journal must still be without its
  // line before it is activated.
  h.step(2);
  EXPECT_FALSE(journaled("hiddenChild.awake"));
  // awake runs inside setActive, before it returns, whereas start is left to the next tick. That
  // is why the two checks below differ although no step lies between them.
  h.find("middle")->findChild("hiddenChild")->setActive(true);
  EXPECT_TRUE(journaled("hiddenChild.awake"));
  EXPECT_FALSE(journaled("hiddenChild.start"));
  h.step();
  EXPECT_EQ(journalCount("hiddenChild.start"), 1);
  EXPECT_EQ(probeOn("hiddenChild").updates, 1);
}

TEST_F(EngineCoreTest, StartRunsOnceBeforeTheFirstUpdateThenUpdateEveryTick) {
  h.load("CoreLifecycle");
  // start and the first update share a tick: four ticks give four updates, not three.
  h.step(4);
  EXPECT_EQ(journalCount("camera.start"), 1);
  EXPECT_LT(journalIndex("camera.start"), journalIndex("camera.update"));
  EXPECT_EQ(probeOn("Main Camera").updates, 4);
}

TEST_F(EngineCoreTest, UpdatesStopWhileDisabledOrInactive) {
  h.load("CoreFind");
  GameObject& parent = make("parent");
  GameObject& child = make("child", &parent);
  Probe& p = child.addComponent<Probe>("p");
  h.step();
  ASSERT_EQ(p.updates, 1);

  // The three ways of silencing a component: its own switch, its object's and an ancestor's. The
  // flag is inverted inside, so true means that updates should stop.
  struct Case {
    const char* what;
    std::function<void(bool)> switchOff;
  };
  const Case cases[] = {
      {"component disabled", [&](bool off) { p.setEnabled(!off); }},
      {"object inactive", [&](bool off) { child.setActive(!off); }},
      {"parent inactive", [&](bool off) { parent.setActive(!off); }},
  };
  for (const Case& c : cases) {
    const int before = p.updates;
    c.switchOff(true);
    h.step(3);
    EXPECT_EQ(p.updates, before) << c.what;
    c.switchOff(false);
    h.step(2);
    // Two ticks bring exactly two updates. The three ticks missed while switched off are not made
    // up for, and the first tick after switching on already counts.
    EXPECT_EQ(p.updates, before + 2) << c.what;
  }
  // Switching off and on three times neither wakes nor starts the component again; both belong to
  // its first time.
  EXPECT_EQ(journalCount("p.start"), 1);
  EXPECT_EQ(journalCount("p.awake"), 1);
}

TEST_F(EngineCoreTest, AComponentKeptFromStartingStartsInTheTickAfterWhateverLetsIt) {
  // Waiting components are not asked again every tick, only once something may have let one
  // start; each way of letting it must be noticed however long it waited.
  h.load("CoreFind");
  struct Case {
    const char* what;
    // `hold` is applied before the first tick, so the component has woken but not started. `let`
    // undoes exactly that obstacle and nothing else.
    std::function<void(Probe&, GameObject&object, GameObject&parent, GameObject&hidden)> hold, let;
  };
  const Case cases[] = {
      {"enabled", [](Probe& p, GameObject&, GameObject&, GameObject&) { p.setEnabled(false); },
       [](Probe& p, GameObject&, GameObject&, GameObject&) { p.setEnabled(true); }},
      {"object activated", [](Probe&, GameObject& o, GameObject&, GameObject&) { o.setActive(false); },
       [](Probe&, GameObject& o, GameObject&, GameObject&) { o.setActive(true); }},
      {"parent activated",
       [](Probe&, GameObject&, GameObject& parent, GameObject&) { parent.setActive(false); },
       [](Probe&, GameObject&, GameObject& parent, GameObject&) { parent.setActive(true); }},
      {"moved from a hidden parent",
       [](Probe&, GameObject& o, GameObject&, GameObject& hidden) { o.setParent(&hidden); },
       [](Probe&, GameObject& o, GameObject& parent, GameObject&) { o.setParent(&parent); }},
      {"activated with others", [](Probe&, GameObject& o, GameObject&, GameObject&) { o.setActive(false); },
       [&](Probe&, GameObject& o, GameObject&, GameObject&) {
         // Activation through the scene's list of objects and states is a separate way in from
         // setActive, so it has to report the waiting component on its own.
         h.scene().activateTogether({{&o, true}});
       }},
  };
  GameObject& hidden = make("hidden");
  hidden.setActive(false);
  for (const Case& c : cases) {
    GameObject& parent = make(std::string("parent ") + c.what);
    GameObject& object = make(std::string("object ") + c.what, &parent);
    Probe& p = object.addComponent<Probe>(c.what);
    c.hold(p, object, parent, hidden);
    // Several ticks pass so that the component is really among the waiting ones; activating it
    // after none would not show that a long wait is noticed.
    h.step(5);
    EXPECT_FALSE(journaled(std::string(c.what) + ".start")) << c.what;
    c.let(p, object, parent, hidden);
    h.step();
    EXPECT_EQ(journalCount(std::string(c.what) + ".start"), 1) << c.what;
    EXPECT_EQ(p.updates, 1) << c.what;
  }
}

TEST_F(EngineCoreTest, AComponentAddedDuringAnUpdateStartsInTheNextTick) {
  h.load("CoreFind");
  GameObject& target = make("target");
  int tick = 0;
  // The hook adds the component in one tick alone. Without the check on `tick`, the second step
  // would attach another "late" probe.
  make("spawner").addComponent<Probe>("spawner", Probe::Hooks{.update = [&](Probe&) {
                                        if (tick == 1) target.addComponent<Probe>("late");
                                      }});
  tick = 1;
  h.step();
  // awake happens within addComponent, in the middle of the update, but start and update hold off
  // until the next tick even though this tick still has work to do.
  EXPECT_TRUE(journaled("late.awake"));
  EXPECT_FALSE(journaled("late.start"));
  EXPECT_FALSE(journaled("late.update"));
  tick = 2;
  h.step();
  EXPECT_EQ(journalCount("late.start"), 1);
  EXPECT_EQ(journalCount("late.update"), 1);
  EXPECT_LT(journalIndex("late.start"), journalIndex("late.update"));
}

// A component with nothing to do every frame.
class Still : public platform::Component {};

TEST_F(EngineCoreTest, ComponentsWithUpdatesAreUpdatedInOrderBesideOnesWithout) {
  h.load("CoreFind");
  GameObject& quiet = make("quiet");
  // Kept as a reference because the test later removes this very component, to see that the probe
  // attached beside it goes on being updated.
  Still& still = quiet.addComponent<Still>();
  GameObject& holder = make("holder");
  holder.addComponent<Still>();
  Probe& first = holder.addComponent<Probe>("first");
  h.step(3);
  EXPECT_EQ(first.updates, 3);
  // Objects whose components were all found to have no update take new ones all the same.
  quiet.addComponent<Probe>("late");
  Probe& second = holder.addComponent<Probe>("second");
  h.step();
  // Cleared after the tick in which the two new probes first ran, so the count of "late.update"
  // covers just the two ticks that follow.
  journal().clear();
  quiet.removeComponent(&still);
  h.step(2);
  EXPECT_EQ(journalCount("late.update"), 2);
  // 3 ticks, then 1, then 2 make 6 for the first probe. The second arrived after the first three
  // ticks and has 1 + 2 = 3.
  EXPECT_EQ(first.updates, 6);
  EXPECT_EQ(second.updates, 3);
  EXPECT_LT(journalIndex("first.update"), journalIndex("second.update"));
}

// A tree with nothing to update is passed over by the update walk until something below it
// may need an update again: each way of bringing one in, once the tree has been found quiet.
TEST_F(EngineCoreTest, ATreeWithNothingToUpdateTakesInEveryNewUpdate) {
  struct Case {
    const char* what;
    // Brings an update into the quiet tree and returns its probe. Some ways run a tick of their
    // own, so the probe may already have been updated when it comes back.
    std::function<Probe&(GameObject& leaf, GameObject& hidden)> bringIn;
  };
  const Case cases[] = {
      {"a component attached deep down",
       [this](GameObject& leaf, GameObject&) -> Probe& { return leaf.addComponent<Probe>("p"); }},
      {"an inactive object with an update activated",
       [this](GameObject&, GameObject& hidden) -> Probe& {
         hidden.setActive(true);
         return *hidden.getComponent<Probe>();
       }},
      {"the same activated together with others",
       [this](GameObject&, GameObject& hidden) -> Probe& {
         h.scene().activateTogether({{&hidden, true}});
         return *hidden.getComponent<Probe>();
       }},
      {"a component attached below an inactive object, then the object activated",
       [this](GameObject&, GameObject& hidden) -> Probe& {
         Probe& p = make("under", &hidden).addComponent<Probe>("p");
         // A tick passes while the new probe is still below an inactive object, so the tree can be
         // judged quiet again before the activation has to undo that.
         h.step();
         hidden.setActive(true);
         return p;
       }},
      {"an object with an update moved in from elsewhere",
       [this](GameObject& leaf, GameObject&) -> Probe& {
         GameObject& elsewhere = make("elsewhere");
         Probe& p = elsewhere.addComponent<Probe>("p");
         // Lets the probe start and update outside the tree first. Moving it in then tests an
         // update that is already running, not one waiting to start.
         h.step();
         elsewhere.setParent(&leaf);
         return p;
       }},
      {"a component attached by another object's update, after the walk passed the tree",
       [this](GameObject& leaf, GameObject&) -> Probe& {
         // Held by a shared pointer because the spawner stays in the scene and its hook runs in
         // later ticks, after this lambda has returned; a captured local would be gone by then. It
         // also keeps the hook from attaching a second probe.
         auto attached = std::make_shared<Probe*>(nullptr);
         make("spawner").addComponent<Probe>("spawner", Probe::Hooks{.update = [&leaf, attached](Probe&) {
                                               if (!*attached) *attached = &leaf.addComponent<Probe>("p");
                                             }});
         h.step();
         return **attached;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each case, so neither the previous tree nor its spawner is left over.
    h.load("CoreFind");
    GameObject& sky = make("sky");
    GameObject& cloud = make("cloud", &sky);
    GameObject& leaf = make("leaf", &cloud);
    leaf.addComponent<Still>();
    GameObject& hidden = make("hidden", &cloud);
    hidden.addComponent<Probe>("hidden");
    hidden.setActive(false);
    h.step(3);  // the tree is found quiet
    Probe& p = c.bringIn(leaf, hidden);
    // Read after the probe is brought in: the one moved from elsewhere has already been updated
    // once, so a fixed count of 3 would be wrong for it.
    const int before = p.updates;
    h.step(3);
    EXPECT_EQ(p.updates, before + 3);
  }
}

TEST_F(EngineCoreTest, DestructionWaitsForTheEndOfTheTick) {
  h.load("CoreFind");
  GameObject& victim = make("victim");
  GameObject& kid = make("kid", &victim);
  victim.addComponent<Probe>("victim");
  kid.addComponent<Probe>("kid");
  // Weak handles, because the references above must not be used once the tick has deleted the
  // objects; expired() can be asked at any time.
  const platform::ObjectRef victimRef = victim.ref(), kidRef = kid.ref();
  bool aliveAfterDestroy = false;
  bool destroyedBeforeTickEnd = false;
  make("killer").addComponent<Probe>("killer", Probe::Hooks{.update = [&](Probe&) {
                                       if (victimRef.expired() || victimRef.lock()->isDestroyed()) return;
                                       // destroy only marks the object. The handles are checked
                                       // directly after it, in the same update, to show that
                                       // parent and child are both still there.
                                       h.scene().destroy(*victimRef.lock());
                                       aliveAfterDestroy = !victimRef.expired() && !kidRef.expired();
                                     }});
  make("witness").addComponent<Probe>("witness", Probe::Hooks{.update = [&](Probe&) {
                                        destroyedBeforeTickEnd = journaled("victim.onDestroy");
                                      }});
  // One tick only. In a second one the witness would find the line of the finished destruction and
  // set its flag, spoiling the check.
  h.step();
  EXPECT_TRUE(aliveAfterDestroy);
  EXPECT_FALSE(destroyedBeforeTickEnd) << "onDestroy ran before the tick's updates were over";
  EXPECT_TRUE(victimRef.expired());
  EXPECT_TRUE(kidRef.expired()) << "a destroyed parent takes its children";
  EXPECT_TRUE(journaled("victim.onDestroy"));
  EXPECT_TRUE(journaled("kid.onDestroy"));
  EXPECT_TRUE(journaled("victim.deleted"));
  EXPECT_EQ(h.find("victim"), nullptr);
}

TEST_F(EngineCoreTest, AnObjectDestroyedInsideOnDestroyGoesInTheSameTick) {
  h.load("CoreFind");
  GameObject& second = make("second");
  second.addComponent<Probe>("second");
  const platform::ObjectRef secondRef = second.ref();
  GameObject& first = make("first");
  first.addComponent<Probe>("first", Probe::Hooks{.destroyed = [&](Probe&) {
                              // The handle is locked first, since the second object may already be
                              // gone when the first one's onDestroy runs.
                              if (auto s = secondRef.lock()) h.scene().destroy(*s);
                            }});
  h.scene().destroy(first);
  // A single tick has to finish both: objects marked while the destructions are being carried out
  // must be taken up in the same pass, not left for the next tick.
  h.step();
  EXPECT_TRUE(journaled("first.onDestroy"));
  EXPECT_TRUE(journaled("second.onDestroy"));
  EXPECT_TRUE(secondRef.expired());
}

TEST_F(EngineCoreTest, ARemovedComponentIsSkippedAtOnceAndDeletedAtTheEndOfTheTick) {
  h.load("CoreFind");
  GameObject& o = make("holder");
  Probe& p = o.addComponent<Probe>("removed");
  h.step();
  ASSERT_EQ(p.updates, 1);
  // From here the component cannot be found through its object, but its memory remains until the
  // tick ends. The reference p must not be used after the next step.
  o.removeComponent(&p);
  EXPECT_EQ(o.getComponent<Probe>(), nullptr);
  EXPECT_FALSE(journaled("removed.deleted"));
  h.step();
  EXPECT_EQ(journalCount("removed.update"), 1) << "a removed component is not updated again";
  EXPECT_EQ(journalCount("removed.onDestroy"), 1);
  EXPECT_TRUE(journaled("removed.deleted"));
  EXPECT_TRUE(o.components().empty());
}

TEST_F(EngineCoreTest, TheDestroyMessageReachesEveryDescendant) {
  h.load("CoreFind");
  GameObject& top = make("top");
  GameObject& mid = make("mid", &top);
  GameObject& low = make("low", &mid);
  GameObject& asleep = make("asleep", &top);
  asleep.setActive(false);
  top.addComponent<Probe>("top");
  low.addComponent<Probe>("low");
  asleep.addComponent<Probe>("asleep");
  make("outsider").addComponent<Probe>("outsider");
  // The result counts the methods called: top, low and asleep make 3. The object between top and
  // low has no component and adds nothing, yet the message passes through it; the inactive one is
  // reached as well.
  EXPECT_EQ(top.broadcastMessage("DetroyMe"), 3);
  EXPECT_TRUE(journaled("top.DetroyMe"));
  EXPECT_TRUE(journaled("low.DetroyMe"));
  EXPECT_TRUE(journaled("asleep.DetroyMe"));
  EXPECT_FALSE(journaled("outsider.DetroyMe"));
  // A name nobody registered is no error and gives 0.
  EXPECT_EQ(top.broadcastMessage("NoSuchMethod"), 0);
}

// --- Finding objects ---

TEST_F(EngineCoreTest, FindSeesActiveObjectsOnlyAndFindIncludingInactiveSeesAll) {
  h.load("CoreFind");
  struct Case {
    const char* name;
    const char* found;        // path found by find(), "" for none
    const char* foundHidden;  // path found by findIncludingInactive()
  };
  const Case cases[] = {
      {"shown", "world/shown", "world/shown"},
      {"deep", "world/shown/deep", "world/shown/deep"},
      {"hiddenSelf", "", "world/hiddenSelf"},
      {"underHidden", "", "world/hiddenSelf/underHidden"},
      {"offRoot", "", "offRoot"},
      {"offChild", "", "offRoot/offChild"},
      {"nobody", "", ""},
  };
  for (const Case& c : cases) {
    GameObject* active = h.scene().find(c.name);
    GameObject* any = h.scene().findIncludingInactive(c.name);
    // A missing object is turned into an empty path, so one comparison covers both finding the
    // right object and finding none.
    EXPECT_EQ(active ? active->path() : "", c.found) << c.name;
    EXPECT_EQ(any ? any->path() : "", c.foundHidden) << c.name;
  }
  // Of two objects with one name, find() skips the inactive one that comes first.
  ASSERT_NE(h.scene().find("twin"), nullptr);
  // The two twins differ by a child with a marker name. This tells which of them was returned, as
  // their own names are the same.
  EXPECT_NE(h.scene().find("twin")->findChild("twinMarkerB"), nullptr);
  EXPECT_NE(h.scene().findIncludingInactive("twin")->findChild("twinMarkerA"), nullptr);
}

TEST_F(EngineCoreTest, FindChildSeesInactiveChildrenByNameOrPath) {
  h.load("CoreFind");
  GameObject* world = h.find("world");
  ASSERT_NE(world, nullptr);
  struct Case {
    const char* path;
    const char* found;
  };
  const Case cases[] = {
      {"shown", "world/shown"},
      {"shown/deep", "world/shown/deep"},
      {"hiddenSelf", "world/hiddenSelf"},
      {"hiddenSelf/underHidden", "world/hiddenSelf/underHidden"},
      {"deep", ""},  // not a direct child
      {"shown/nothing", ""},
      {"", ""},
  };
  // A plain name reaches direct children alone, so "deep" is not found from "world", while
  // "shown/deep" walks down one level per part. An empty path gives null, not the object itself.
  for (const Case& c : cases) {
    GameObject* o = world->findChild(c.path);
    EXPECT_EQ(o ? o->path() : "", c.found) << c.path;
  }
  EXPECT_EQ(world->childCount(), 4u);
  EXPECT_EQ(world->child(0)->name(), "shown");
  // Index 4 is one past the last of four children; it gives null instead of reading out of range.
  EXPECT_EQ(world->child(4), nullptr);
}

// --- Scene loads ---

TEST_F(EngineCoreTest, ALoadDuringATickWaitsForItsEndAndEndsEverythingOfTheOldScene) {
  h.load("CoreLifecycle");
  h.step();
  GameObject& cameraObject = *h.find("Main Camera");
  Probe& camera = probeOn("Main Camera");
  // Three things of the old scene are left pending: this tween, a timed call, and a callback
  // posted in the very tick of the load. None of them may run in the new scene, where their
  // targets no longer exist.
  h.scene().tweens().sequence(cameraObject.ref())->appendInterval(0.5f).appendCallback([] {
    journal().push_back("old tween callback");
  });
  camera.invoke("mark", 0.5f);
  std::string sceneDuringTick;
  // Emptied after the setup, so the destruction lines checked below can only come from the scene
  // change.
  journal().clear();
  camera.hooks.update = [&](Probe&) {
    platform::mainThreadQueue().post("old callback", [] { journal().push_back("old queued callback"); });
    platform::Engine::current().loadScene("CoreFind");
    // The name is read after the request, to show that the old scene is still the current one for
    // the rest of the tick.
    sceneDuringTick = platform::Engine::current().scene()->name();
    journal().push_back("load requested");
  };
  h.step();
  EXPECT_EQ(sceneDuringTick, "CoreLifecycle");
  EXPECT_EQ(h.scene().name(), "CoreFind");
  // Components later in the tick still ran in the old scene before it ended.
  EXPECT_LT(journalIndex("load requested"), journalIndex("leaf.update"));
  for (const char* label : {"camera", "middle", "treeRoot", "hand", "leaf"}) {
    EXPECT_TRUE(journaled(std::string(label) + ".onDestroy")) << label;
    EXPECT_TRUE(journaled(std::string(label) + ".deleted")) << label;
  }
  EXPECT_FALSE(journaled("hiddenChild.onDestroy")) << "a component that never woke is not destroyed";
  // 90 ticks are 1.5 s at 60 ticks a second, well past the 0.5 s of the tween and of the timed
  // call, so silence means that they were dropped and not merely late.
  h.step(90);
  EXPECT_FALSE(journaled("old tween callback"));
  EXPECT_FALSE(journaled("camera.mark"));
  EXPECT_FALSE(journaled("old queued callback"));
  EXPECT_EQ(platform::mainThreadQueue().pendingCount(), 0u);
}

TEST_F(EngineCoreTest, ALoadBetweenTicksHappensAtOnce) {
  h.load("CoreLifecycle");
  h.engine().loadScene("CoreFind");
  EXPECT_EQ(h.scene().name(), "CoreFind");
  // No step was made: the old scene's onDestroy has run by the time loadScene returns.
  EXPECT_TRUE(journaled("camera.onDestroy"));
}

TEST_F(EngineCoreTest, AnUnknownSceneIsLoggedOnceRecordedAndIgnoredOrThrownByLoadSceneNow) {
  testsupport::WarningCapture log;
  h.load("CoreFind");
  make("asker").addComponent<Probe>("asker", Probe::Hooks{.update = [](Probe&) {
                                      platform::Engine::current().loadScene("CoreNoSuchScene");
                                    }});
  h.step(3);
  EXPECT_EQ(h.scene().name(), "CoreFind");
  EXPECT_EQ(log.countContaining("CoreNoSuchScene"), 1u) << "one line per missing scene, however often asked";
  EXPECT_EQ(journalCount("asker.update"), 3) << "the scene goes on";
  // Every request is recorded, even repeated ones for the same missing scene, though the log has a
  // single line. The harness's own load of "CoreFind" is not in the list.
  EXPECT_EQ(h.engine().sceneRequests(),
            (std::vector<std::string>{"CoreNoSuchScene", "CoreNoSuchScene", "CoreNoSuchScene"}));
  EXPECT_EQ(h.engine().lastSceneRequest(), "CoreNoSuchScene");

  h.find("asker")->getComponent<Probe>()->hooks.update = [](Probe&) {
    platform::Engine::current().loadScene("CoreOtherMissingScene");
  };
  h.step();
  EXPECT_EQ(log.countContaining("CoreOtherMissingScene"), 1u) << "another missing scene is its own line";
  EXPECT_EQ(h.engine().lastSceneRequest(), "CoreOtherMissingScene");
  h.find("asker")->getComponent<Probe>()->hooks.update = [](Probe&) {
    platform::Engine::current().loadScene("CoreLifecycle");
  };
  h.step();
  EXPECT_EQ(h.scene().name(), "CoreLifecycle") << "a scene that exists still loads after missing ones";
  // Three requests for the first missing scene, one for the second and one for "CoreLifecycle"
  // make 5; successful requests are recorded too.
  EXPECT_EQ(h.engine().sceneRequests().size(), 5u);
  // Unlike loadScene, this call reports a missing scene by throwing. The check after it makes sure
  // that the running scene survived the failure.
  EXPECT_THROW(h.engine().loadSceneNow("CoreNoSuchScene"), std::runtime_error);
  EXPECT_EQ(h.scene().name(), "CoreLifecycle");
}

TEST_F(EngineCoreTest, CallbacksPostedFromAnotherThreadRunAtTheStartOfTheNextTickInOrder) {
  h.load("CoreFind");
  make("watcher").addComponent<Probe>("watcher");
  std::thread worker([] {
    for (const char* name : {"first", "second", "third"})
      platform::mainThreadQueue().post(name, [name] {
        // `name` points at a string literal, so it is still valid when the callback runs after the
        // worker has ended. The journal has no lock; it is written on the main thread alone, as
        // the worker just posts.
        journal().push_back(std::string("posted ") + name);
        if (std::string(name) == "third")
          platform::mainThreadQueue().post("follow-up", [] { journal().push_back("posted follow-up"); });
      });
  });
  // Joined before the step, so all three posts are queued by then and the outcome does not depend
  // on timing.
  worker.join();
  EXPECT_FALSE(journaled("posted first")) << "nothing runs between ticks";
  h.step();
  ASSERT_TRUE(journaled("posted third"));
  EXPECT_LT(journalIndex("posted first"), journalIndex("posted second"));
  EXPECT_LT(journalIndex("posted second"), journalIndex("posted third"));
  EXPECT_LT(journalIndex("posted third"), journalIndex("watcher.update")) << "before the tick's updates";
  EXPECT_FALSE(journaled("posted follow-up")) << "a callback posted by a callback waits a tick";
  h.step();
  EXPECT_TRUE(journaled("posted follow-up"));
}

// --- Timed calls ---

TEST_F(EngineCoreTest, ATimedCallRunsInTheTickWhereItsDelayHasElapsed) {
  struct Case {
    float delay;  // seconds
    int tick;     // ticks after the call made in start(), which runs in tick 1
  };
  // At 60 ticks a second 0.25 s is 15 ticks. The tick that runs start() counts as the first: a
  // call made in tick 1 with a delay of 0.25 s runs in tick 15, and one with no delay runs in tick
  // 1 itself.
  const Case cases[] = {{0.0f, 1}, {0.25f, 15}, {0.5f, 30}, {1.0f, 60}, {2.0f, 120}};
  h.load("CoreFind");
  h.step(7);  // the scene's clock need not start at zero
  for (const Case& c : cases) {
    int tick = 0;
    std::vector<int> ranAt;
    GameObject& o = make("timer");
    Probe& p = o.addComponent<Probe>(
        "timer", Probe::Hooks{.start = [&](Probe& self) { self.invoke("fire", c.delay); }});
    // Registered after the probe was added but before any tick, so "fire" exists when start()
    // schedules it by name.
    p.registerMethod("fire", [&] { ranAt.push_back(tick); });
    // Ten ticks more than needed, so a call that ran twice would show up as a second entry.
    for (tick = 1; tick <= c.tick + 10; ++tick) h.step();
    EXPECT_EQ(ranAt, std::vector<int>{c.tick}) << "delay " << c.delay;
    // The hooks hold references to locals of this loop pass. The object has to be gone, after a
    // full tick, before those locals are.
    h.scene().destroy(o);
    h.step();
  }
}

TEST_F(EngineCoreTest, ATimedCallAndATweenWaitMadeInTheSameUpdateEndInTheSameTick) {
  h.load("CoreFind");
  int tick = 0;
  int timedAt = 0, tweenAt = 0;
  GameObject& o = make("clock");
  Probe& p = o.addComponent<Probe>(
      "clock", Probe::Hooks{.update = [&](Probe& self) {
        // Both waits are created once, in the same update of tick 5, so any difference in their
        // ends comes from how the two clocks count.
        if (tick != 5) return;
        self.invoke("fire", 0.5f);
        h.scene().tweens().sequence(o.ref())->appendInterval(0.5f).appendCallback([&] { tweenAt = tick; });
      }});
  p.registerMethod("fire", [&] { timedAt = tick; });
  for (tick = 1; tick <= 60; ++tick) h.step();
  // Needed beside the equality below, which would also hold if neither had run and both values
  // were still 0.
  EXPECT_GT(timedAt, 5);
  EXPECT_EQ(timedAt, tweenAt);
}

TEST_F(EngineCoreTest, TimedCallsRunInDueOrderAndDieWithTheirComponent) {
  h.load("CoreFind");
  std::vector<std::string> order;
  Probe& p = make("caller").addComponent<Probe>("caller");
  for (const char* m : {"late", "early", "lateToo"})
    p.registerMethod(m, [&order, m] { order.emplace_back(m); });
  // Scheduled out of due order on purpose. "early" has to overtake "late", while "late" and
  // "lateToo" fall due together and keep the order in which they were made.
  p.invoke("late", 0.5f);
  p.invoke("early", 0.25f);
  p.invoke("lateToo", 0.5f);

  GameObject& doomed = make("doomed");
  Probe& d = doomed.addComponent<Probe>("doomed");
  d.invoke("mark", 0.25f);
  GameObject& stripped = make("stripped");
  Probe& s = stripped.addComponent<Probe>("stripped");
  s.invoke("mark", 0.25f);

  // Removed in the very tick its call falls due: the call must not reach it any more.
  GameObject& late = make("late");
  Probe& l = late.addComponent<Probe>("lateRemoved");
  l.invoke("mark", 0.25f);
  int tick = 0;
  make("remover").addComponent<Probe>("remover", Probe::Hooks{.update = [&](Probe&) {
                                        // These calls were made before the first tick, so 0.25 s
                                        // falls due in tick 15. The removal happens in that same
                                        // tick's updates.
                                        if (tick == 15) late.removeComponent(&l);
                                      }});

  for (tick = 1; tick <= 5; ++tick) h.step();
  h.scene().destroy(doomed);
  stripped.removeComponent(&s);
  // Continues from tick 6 rather than starting over, because the remover compares the running
  // count. Tick 60 is 1 s, past the longest delay of 0.5 s.
  for (; tick <= 60; ++tick) h.step();
  EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "lateToo"}));
  EXPECT_FALSE(journaled("doomed.mark"));
  EXPECT_FALSE(journaled("stripped.mark"));
  EXPECT_FALSE(journaled("lateRemoved.mark"));
  EXPECT_TRUE(journaled("lateRemoved.onDestroy"));
}

// --- Guarded handlers ---

TEST_F(EngineCoreTest, AnExceptionInAHandlerIsLoggedWithItsNameAndTheGameGoesOn) {
  enum class Where { Awake, Start, Update, Click, TweenCallback, TimedCall };
  struct Case {
    Where where;
    const char* handler;  // what the log line names
  };
  const Case cases[] = {
      {Where::Awake, "Probe.awake"},
      {Where::Start, "Probe.start"},
      {Where::Update, "Probe.update"},
      {Where::Click, "badButton.onClick"},
      {Where::TweenCallback, "tween callback"},
      {Where::TimedCall, "Probe.boom"},
  };
  for (const Case& c : cases) {
    h.load("CoreFind");
    // Created inside the loop, so the count covers the messages of this case alone.
    testsupport::WarningCapture log;
    GameObject& bad = make("bad");
    Probe::Hooks hooks;
    // The hooks go in through the constructor because awake runs inside addComponent; a hook set
    // afterwards would miss it.
    if (c.where == Where::Awake) hooks.awake = [](Probe&) { fail(); };
    if (c.where == Where::Start) hooks.start = [](Probe&) { fail(); };
    if (c.where == Where::Update) hooks.update = [](Probe&) { fail(); };
    Probe& probe = bad.addComponent<Probe>("bad", hooks);
    probe.registerMethod("boom", [] { fail(); });
    if (c.where == Where::Click) {
      auto& button = bad.addComponent<platform::Button>();
      button.onClick([] { fail(); });
      // A failing click is logged under the object's name, whereas awake, start, update and timed
      // calls are logged under the component type. The rename makes that visible.
      bad.setName("badButton");
      button.click();
    }
    if (c.where == Where::TweenCallback)
      h.scene().tweens().sequence(bad.ref())->appendCallback([] { fail(); });
    if (c.where == Where::TimedCall) probe.invoke("boom", 0.0f);
    Probe& good = make("good").addComponent<Probe>("good");

    h.step(3);
    // In three ticks the failing update throws three times and is logged each time. The other
    // handlers run once and leave one line.
    EXPECT_EQ(log.countContaining(std::string(c.handler) + " failed: deliberate failure"),
              c.where == Where::Update ? 3u : 1u)
        << c.handler;
    // A second component shows that the exception did not cut the tick short for others.
    EXPECT_EQ(good.updates, 3) << c.handler;
    EXPECT_EQ(probe.updates, 3) << c.handler << ": the failing component goes on";
  }
}

// --- Cameras ---

class CameraTest : public EngineCoreTest {
 protected:
  void SetUp() override {
    // The camera belongs to the scene, so `cam` is good for as long as the test stays in
    // "CoreFind".
    h.load("CoreFind");
    cam = h.scene().mainCamera();
    ASSERT_NE(cam, nullptr);
  }
  platform::Camera* cam = nullptr;
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, ScreenPointsAtDepthTenMapOntoTheWorldPlane) {
  // Half of a 60 degree vertical view: 10 * tan(30°) is about 5.77 units. The width follows from
  // the 540 by 960 screen: 5.77 * 540 / 960 is about 3.25.
  const float halfHeight = 10.0f * std::tan(platform::degToRad(30.0f));  // units at depth 10
  const float halfWidth = halfHeight * 540.0f / 960.0f;
  struct Case {
    Vec3 screen;
    Vec3 world;
  };
  const Case cases[] = {
      {{270, 480, 10}, {0, 0, 0}},
      {{270, 960, 10}, {0, halfHeight, 0}},
      {{270, 0, 10}, {0, -halfHeight, 0}},
      {{540, 480, 10}, {halfWidth, 0, 0}},
      {{0, 0, 10}, {-halfWidth, -halfHeight, 0}},
      {{270, 960, 20}, {0, 2 * halfHeight, 10}},
  };
  // z of a screen point is the distance from the camera, which stands at z = -10: depth 10 lands
  // on z = 0, and depth 20 on z = 10, where the top edge is twice as high, about 11.55.
  for (const Case& c : cases) {
    expectNear(cam->screenToWorldPoint(c.screen), c.world, 1e-4f, "screen to world");
    // A looser tolerance, because this result is in pixels: 480 pixels span 5.77 units, about 83
    // to a unit, so an error of 1e-4 units is already some 0.008 pixels.
    expectNear(cam->worldToScreenPoint(c.world), c.screen, 1e-2f, "world to screen");
  }
}

TEST_F(CameraTest, WorldToScreenUndoesScreenToWorldAtAnyDepth) {
  for (float depth : {0.5f, 5.0f, 10.0f, 33.5f})
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{100, 900, 0}, Vec3{540, 960, 0}, Vec3{13.5f, 700.25f, 0}}) {
      // p is a copy, so the depth set here does not carry over to the next pass.
      p.z = depth;
      expectNear(cam->worldToScreenPoint(cam->screenToWorldPoint(p)), p, 2e-3f,
                 "depth " + std::to_string(depth));
    }
}

TEST_F(CameraTest, ACameraMovedBackShowsMoreAndAMovedCameraLooksElsewhere) {
  const Vec3 point{2, 3, 0};
  const Vec3 near = cam->worldToScreenPoint(point);
  cam->gameObject().setPosition({0, 0, -20});
  const Vec3 far = cam->worldToScreenPoint(point);
  // Twice the distance halves the offset from the screen's centre. For x = 2 it is about 166
  // pixels at distance 10 and 83 at 20, so the point moves from about 436 to 353.
  EXPECT_NEAR(far.x - 270.0f, (near.x - 270.0f) / 2, 1e-3f);
  EXPECT_NEAR(far.y - 480.0f, (near.y - 480.0f) / 2, 1e-3f);
  EXPECT_NEAR(cam->screenToWorldPoint({270, 960, 20}).y, 20.0f * std::tan(platform::degToRad(30.0f)), 1e-4f);
  cam->gameObject().setPosition({1, -2, -10});
  expectNear(cam->screenToWorldPoint({270, 480, 10}), {1, -2, 0}, 1e-5f, "moved camera");
}

// --- Transforms ---

TEST_F(EngineCoreTest, WorldPositionsComposeScaledAndRotatedParents) {
  h.load("CoreFind");
  GameObject& grand = make("grand");
  GameObject& parent = make("parent", &grand);
  GameObject& child = make("child", &parent);
  struct Case {
    const char* what;
    Vec3 grandPos, grandScale;
    float grandZ;  // degrees
    Vec3 parentPos, childPos;
    float childZ;
    Vec3 world;
    float worldZ;
  };
  // Scale applies first, then rotation, then position, from the child upwards. For the quarter
  // turn: (1, 0) doubled is (2, 0), turned by 90 degrees (0, 2), and moved by (10, 0) gives (10,
  // 2); the angles add up to 90 + 30 = 120.
  const Case cases[] = {
      {"plain offsets", {1, 2, 0}, {1, 1, 1}, 0, {3, 4, 0}, {5, 6, 0}, 0, {9, 12, 0}, 0},
      {"scaled", {0, 5, 0}, {3, 3, 1}, 0, {1, 0, 0}, {0, 1, 0}, 0, {3, 8, 0}, 0},
      {"rotated a quarter", {10, 0, 0}, {2, 2, 1}, 90, {0, 0, 0}, {1, 0, 0}, 30, {10, 2, 0}, 120},
      {"rotated half", {0, 0, 0}, {1, 1, 1}, 180, {1, 1, 0}, {1, 0, 0}, -90, {-2, -1, 0}, 90},
      {"depth", {0, 0, 2}, {1, 1, 1}, 0, {0, 0, 1}, {0, 0, 1}, 0, {0, 0, 4}, 0},
  };
  for (const Case& c : cases) {
    grand.setLocalPosition(c.grandPos);
    grand.setLocalScale(c.grandScale);
    grand.setLocalEulerAngles({0, 0, c.grandZ});
    parent.setLocalPosition(c.parentPos);
    child.setLocalPosition(c.childPos);
    child.setLocalEulerAngles({0, 0, c.childZ});
    expectNear(child.position(), c.world, 1e-4f, c.what);
    EXPECT_NEAR(child.eulerAngles().z, c.worldZ, 1e-4f) << c.what;
    // setPosition under the same parents lands on the asked world point.
    child.setPosition({4, 4, 1});
    expectNear(child.position(), {4, 4, 1}, 1e-4f, c.what);
  }
}

TEST_F(EngineCoreTest, HalfTurnsAboutXAndYMirrorAndComposeWithTheParents) {
  h.load("CoreFind");
  GameObject& parent = make("parent");
  GameObject& child = make("child", &parent);
  // Maps a local point through the child's whole chain of parents. It reads the matrix at call
  // time, so the same lambda serves every case.
  auto worldOf = [&](platform::Vec2 local) { return child.worldMatrix().apply(local); };
  const float c30 = std::cos(platform::degToRad(30.0f)), s30 = std::sin(platform::degToRad(30.0f));
  struct Case {
    const char* what;
    Vec3 parentEuler, childEuler;
    Vec3 childPos;
    platform::Vec2 x1, y1;  // where the child's local (1, 0) and (0, 1) land
  };
  // The turn about z acts before the one about y. In the wobble case (1, 0) first becomes (c30,
  // s30), and the half turn then negates x, giving (-c30, s30).
  const Case cases[] = {
      {"z only", {0, 0, 0}, {0, 0, 30}, {0, 0, 0}, {c30, s30}, {-s30, c30}},
      {"y half turn mirrors x", {0, 0, 0}, {0, 180, 0}, {0, 0, 0}, {-1, 0}, {0, 1}},
      {"x half turn mirrors y", {0, 0, 0}, {180, 0, 0}, {0, 0, 0}, {1, 0}, {0, -1}},
      {"a mirrored wobble turns the other way", {0, 0, 0}, {0, 180, 30}, {0, 0, 0}, {-c30, s30}, {s30, c30}},
      {"a quarter turn about y is edge-on", {0, 0, 0}, {0, 90, 0}, {0, 0, 0}, {0, 0}, {0, 1}},
      {"mirrored twice is plain", {0, 180, 0}, {0, 180, 0}, {0, 0, 0}, {1, 0}, {0, 1}},
      {"under a mirrored parent", {0, 180, 0}, {0, 0, 90}, {2, 0, 0}, {0, 1}, {1, 0}},
  };
  for (const Case& c : cases) {
    parent.setLocalEulerAngles(c.parentEuler);
    child.setLocalEulerAngles(c.childEuler);
    child.setLocalPosition(c.childPos);
    const platform::Vec2 origin = worldOf({0, 0});
    // Subtracting the origin removes the position and leaves just the directions of the axes, so a
    // case with an offset child can share the table.
    const platform::Vec2 x1 = worldOf({1, 0}) - origin, y1 = worldOf({0, 1}) - origin;
    EXPECT_NEAR(x1.x, c.x1.x, 1e-5f) << c.what;
    EXPECT_NEAR(x1.y, c.x1.y, 1e-5f) << c.what;
    EXPECT_NEAR(y1.x, c.y1.x, 1e-5f) << c.what;
    EXPECT_NEAR(y1.y, c.y1.y, 1e-5f) << c.what;
  }
  // Still the state of the last case: the child at local x = 2 under a parent turned by 180
  // degrees about y.
  EXPECT_NEAR(child.position().x, -2.0f, 1e-5f) << "a mirrored parent mirrors its children's places";
  // A mirrored object's inverse still finds local points.
  const Vec3 back = child.inverseTransformPoint(child.transformPoint({0.25f, 0.5f, 0}));
  EXPECT_NEAR(back.x, 0.25f, 1e-5f);
  EXPECT_NEAR(back.y, 0.5f, 1e-5f);
}

TEST_F(EngineCoreTest, SetPositionUnderAParentStoresTheLocalPosition) {
  h.load("CoreFind");
  GameObject& parent = make("parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 1});
  parent.setLocalEulerAngles({0, 0, 90});
  GameObject& child = make("child", &parent);
  child.setPosition({4, 4, 0});
  // Undoing the parent step by step: (4, 4) minus (10, 0) is (-6, 4), turned back by 90 degrees
  // (4, 6), and halved (2, 3).
  expectNear(child.localPosition(), {2, 3, 0}, 1e-4f, "local");
}

TEST_F(EngineCoreTest, SetParentKeepsEitherTheWorldOrTheLocalTransform) {
  h.load("CoreFind");
  GameObject& parent = make("parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 1});
  parent.setLocalEulerAngles({0, 0, 90});
  for (bool worldPositionStays : {true, false}) {
    GameObject& o = make("mover");
    o.setLocalPosition({5, 5, 0});
    o.setLocalEulerAngles({0, 0, 30});
    o.setParent(&parent, worldPositionStays);
    ASSERT_EQ(o.parent(), &parent);
    if (worldPositionStays) {
      expectNear(o.position(), {5, 5, 0}, 1e-4f, "world stays");
      EXPECT_NEAR(o.eulerAngles().z, 30.0f, 1e-4f);
      // The parent doubles sizes, so keeping the world scale at 1 means that the object's own
      // scale had to be adjusted as well, not just its position and angle.
      expectNear(o.lossyScale(), {1, 1, 1}, 1e-5f, "world scale stays");
    } else {
      expectNear(o.localPosition(), {5, 5, 0}, 1e-5f, "local stays");
      // The local (5, 5) is doubled to (10, 10), turned to (-10, 10) and moved by (10, 0), which
      // ends at (0, 10). The angle becomes 90 + 30 = 120.
      expectNear(o.position(), {0, 10, 0}, 1e-4f, "moved with the parent");
      EXPECT_NEAR(o.eulerAngles().z, 120.0f, 1e-4f);
    }
    o.setParent(nullptr, true);
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_EQ(h.scene().find("mover"), &o) << "back among the roots";
    // Removed before the next pass, which makes another "mover" and looks it up by name.
    h.scene().destroy(o);
    h.step();
  }
  // An object cannot become its own descendant.
  GameObject& kid = make("kid", &parent);
  // The request is refused without a throw and the parent stays a root. Accepting it would close a
  // loop that no walk up or down the tree could leave.
  parent.setParent(&kid);
  EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(EngineCoreTest, AKeptWorldPlaceAndActivationFollowEveryChangeAbove) {
  h.load("CoreFind");
  GameObject& grand = make("grand");
  GameObject& parent = make("parent", &grand);
  GameObject& child = make("child", &parent);
  GameObject& other = make("other");
  child.setLocalPosition({1, 0, 0});
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec3 world;   // the child's world position after the change
    bool active;  // the child's activation after it
    bool moved;   // whether the child's transform version changed
  };
  // The cases build on one another, so their order is part of the test. When the parent moves to
  // "other" it keeps its local place, which is (2, 0) after (0, 9) was set under the moved, turned
  // and doubled grandparent; with the child's own (1, 0) that makes (3, 0).
  const Case cases[] = {
      {"grandparent moved",
       [&] {
         grand.setLocalPosition({0, 5, 0});
       },
       {1, 5, 0},
       true,
       true},
      {"same place again",
       [&] {
         // Setting a value that is already there must not count as a change, so the version stays
         // and whoever compares versions has no work to redo.
         grand.setLocalPosition({0, 5, 0});
       },
       {1, 5, 0},
       true,
       false},
      {"grandparent scaled",
       [&] {
         grand.setLocalScale({2, 2, 1});
       },
       {2, 5, 0},
       true,
       true},
      {"grandparent turned",
       [&] {
         grand.setEulerAngles({0, 0, 90});
       },
       {0, 7, 0},
       true,
       true},
      {"parent placed in the world",
       [&] {
         parent.setPosition({0, 9, 0});
       },
       {0, 11, 0},
       true,
       true},
      {"parent deactivated", [&] { parent.setActive(false); }, {0, 11, 0}, false, false},
      {"grandparent deactivated too", [&] { grand.setActive(false); }, {0, 11, 0}, false, false},
      {"parent active again under an inactive one",
       [&] { parent.setActive(true); },
       {0, 11, 0},
       false,
       false},
      {"parent moved to an active root", [&] { parent.setParent(&other, false); }, {3, 0, 0}, true, true},
      {"an unrelated root moved",
       [&] {
         grand.setLocalPosition({7, 7, 0});
       },
       {3, 0, 0},
       true,
       false},
      {"the new root turned back",
       [&] {
         // A turn by nothing, which must leave the version alone just like setting the same
         // position again.
         other.rotate({0, 0, 0});
       },
       {3, 0, 0},
       true,
       false},
  };
  // Read before every change, so that each change meets values already kept.
  for (const Case& c : cases) {
    (void)child.position();
    (void)child.activeInHierarchy();
    const unsigned before = child.transformVersion();
    c.change();
    expectNear(child.position(), c.world, 1e-4f, c.what);
    EXPECT_EQ(child.activeInHierarchy(), c.active) << c.what;
    // Only inequality is compared; by how much the version grows is left open. Activation changes
    // must not touch it.
    EXPECT_EQ(child.transformVersion() != before, c.moved) << c.what;
  }
}

// --- Random source ---

TEST(RandomTest, IntegerDrawsIncludeTheLowerAndExcludeTheUpperBound) {
  struct Case {
    int low, high;
  };
  const Case cases[] = {{0, 3}, {-2, 1}, {5, 6}, {10, 20}};
  platform::Random r(7);
  for (const Case& c : cases) {
    // One slot for each value that may be drawn: for {-2, 1} there are three, holding -2, -1 and
    // 0.
    std::vector<int> seen(static_cast<size_t>(c.high - c.low), 0);
    for (int i = 0; i < 2000; ++i) {
      const int v = r.range(c.low, c.high);
      ASSERT_GE(v, c.low);
      ASSERT_LT(v, c.high);
      ++seen[static_cast<size_t>(v - c.low)];
    }
    for (size_t k = 0; k < seen.size(); ++k)
      EXPECT_GT(seen[k], 0) << c.low + static_cast<int>(k) << " never drawn";
  }
  // An empty range, and a reversed one, give the lower bound instead of failing.
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(4, 2), 4);
}

TEST(RandomTest, FloatDrawsStayWithinBothBoundsAndReachThem) {
  platform::Random r(3);
  for (int i = 0; i < 10000; ++i) {
    // The float arguments pick the overload whose upper bound may be drawn, unlike the integer
    // one.
    const float v = r.range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
  }
  EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
  // value() spreads over the whole of [0, 1], not a part of it.
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.value();
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_GE(lowest, 0.0f);
  // With 200000 draws the smallest is expected near 0.000005, so staying above 0.0001 would mean
  // that the lower end is not reached.
  EXPECT_LT(lowest, 1e-4f);
  EXPECT_LE(highest, 1.0f);
  EXPECT_GT(highest, 1.0f - 1e-4f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  // Taken by reference, so the draws advance the caller's generator. Integer and float draws
  // alternate, since both use up the same sequence.
  auto draws = [](platform::Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) out.push_back(i % 2 ? r.value() : static_cast<float>(r.range(0, 1000)));
    return out;
  };
  platform::Random a(42), b(42), c(43);
  const auto first = draws(a);
  EXPECT_EQ(first, draws(b));
  EXPECT_NE(first, draws(c));
  // By now the generator has made 50 draws; reseeding has to discard that progress completely for
  // the results to match again.
  a.setSeed(42);
  EXPECT_EQ(draws(a), first) << "setSeed restarts the sequence";
}

}  // namespace
