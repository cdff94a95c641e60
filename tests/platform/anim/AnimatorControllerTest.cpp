/*
 * Feeds faulty controllers to the parser and checks that each one costs exactly one error line
 * while the sound parts keep playing. The table rows drive one parameterised test, which parses
 * the text, compares the log and then steps a few frames on the result. Separate tests cover a
 * controller name that cannot be loaded and the sampling of a looping track whose keys stop short
 * of the clip's ends.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"

namespace engine {
namespace {

// A false loads marks text that yields no controller at all; true marks text whose bad part is
// reported while a controller still comes back.
struct BadCase {
    const char* what;
    const char* json;
    bool loads;
    const char* error;  // part of the one error line expected
};

// Each controller has one fault; the rest of it must still work.
const BadCase kBad[] = {
    {"not json", "{ \"layers\": [", false, "not a JSON object"},
    {"not an object", "[1, 2]", false, "not a JSON object"},
    {"unknown target state",
     R"({"clips": {"A": {"length": 1}}, "layers": [{"name": "B", "states": [{"name": "A", "clip": "A"}],
         "transitions": [{"from": "A", "to": "Nope", "exitTime": 1}]}]})",
     true, "unknown state"},
    {"undeclared parameter",
     R"({"clips": {"A": {"length": 1}}, "layers": [{"name": "B", "states": [{"name": "A", "clip": "A"}],
         "transitions": [{"from": "A", "to": "A", "conditions": [["isRun", "true"]]}]}]})",
     true, "bad field or condition"},
    {"mode of another kind",
     R"({"clips": {"A": {"length": 1}}, "parameters": [{"name": "isRun", "type": "bool"}],
         "layers": [{"name": "B", "states": [{"name": "A", "clip": "A"}],
         "transitions": [{"from": "A", "to": "A", "conditions": [["isRun", ">", 1]]}]}]})",
     true, "bad field or condition"},
    {"no condition, no exit time",
     R"({"clips": {"A": {"length": 1}}, "layers": [{"name": "B", "states": [{"name": "A", "clip": "A"}],
         "transitions": [{"from": "A", "to": "A"}]}]})",
     true, "neither conditions nor an exit time"},
    {"unknown clip", R"({"layers": [{"name": "B", "states": [{"name": "A", "clip": "Missing"}]}]})", true,
     "unknown clip"},
    {"bad keys",
     R"({"clips": {"A": {"length": 1, "tracks": [{"bone": "Arm", "rotation": [[0, 1, 2]]}]}},
         "layers": [{"name": "B", "states": [{"name": "A", "clip": "A"}]}]})",
     true, "bad rotation keys"},
    {"negative length",
     R"({"clips": {"A": {"length": -2}}, "layers": [{"name": "B", "states": [{"name": "A", "clip": "A"}]}]})",
     true, "length must be a positive number"},
    {"wrong value kinds",
     R"({"clips": {"A": {"length": 1, "loop": "yes"}}, "layers": [{"name": "B", "states": [{"name": "A", "clip": "A"}]}]})",
     true, "\"loop\" must be true or false"},
    {"event without a function",
     R"({"clips": {"A": {"length": 1, "events": [{"time": 0.5}]}}, "layers": [{"name": "B", "states": [{"name": "A", "clip": "A"}]}]})",
     true, "an event needs"},
    {"missing import",
     R"({"import": ["NoSuchLibrary"], "layers": [{"name": "B", "states": [{"name": "A"}]}]})", true,
     "\"NoSuchLibrary\" is missing"},
};

// WithParamInterface adds only the parameter, because AnimTest already brings in the gtest base
// class.
class BadControllers : public test::AnimTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadControllers, LogOneLineAndKeepTheRest) {
    const BadCase& c = GetParam();
    Animator* a = MakeModel(c.json);
    ASSERT_EQ(controller != nullptr, c.loads) << c.what;
    // Asserted rather than expected, because errors[0] below would read past the end of an empty
    // log.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    StepFrames(3);  // an animator on whatever loaded runs without faults
    if (c.loads) {
        // Each loading row has A as its only state, so A must be current even where its clip is
        // unknown or not given.
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A")) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BadControllers, ::testing::ValuesIn(kBad));

class ControllerFiles : public test::AnimTest {};

TEST_F(ControllerFiles, MissingControllerFileLogsOnceAndLeavesAnInertAnimator) {
    // The same missing name is loaded twice, and the second attempt must fail quietly: the count
    // below covers both calls.
    auto c1 = AnimatorController::Load("NoSuchController");
    auto c2 = AnimatorController::Load("NoSuchController");
    EXPECT_EQ(c1, nullptr);
    EXPECT_EQ(c2, nullptr);
    EXPECT_EQ(errors.size(), 1u);
    auto* go = GameObject::Create("Model");
    // With a null controller, setters and fades must be accepted without effect, and asking for
    // layer 0 must still return an info although there are no layers.
    auto* a = go->AddComponent<Animator>(c1);
    a->SetBool("isRun", true);
    a->CrossFade("Idle", 0.2f);
    StepFrames(2);
    EXPECT_EQ(a->layerCount(), 0);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(ControllerFiles, LoopsAuthoredWithoutTheirClosingKeyWrapAround) {
    // Keys at 0.25 and 0.75 only: the loop runs 0.75 -> 1.25 back to the first value.
    MakeModel(R"({"clips": {"A": {"length": 1, "loop": true,
                   "tracks": [{"bone": "Leg", "position": [[0.25, 0,0,0], [0.75, 0,2,0]]}]}},
                 "layers": [{"name": "B", "states": [{"name": "A", "clip": "A"}]}]})");
    const auto& track = controller->clips()[0]->tracks()[0];
    // Time 1 lies halfway through the 0.5 s gap from 0.75 to 1.25, so y is halfway from 2 back to
    // 0, which is 1. Time 0 is the same point of the loop and must agree, or the leg would jump at
    // the seam. Time 0.5 is ordinary interpolation between the two keys.
    EXPECT_NEAR(track.Sample(0.f, true, 1.f).y, 1.f, 1e-5f);
    EXPECT_NEAR(track.Sample(1.f, true, 1.f).y, 1.f, 1e-5f);
    EXPECT_NEAR(track.Sample(0.5f, true, 1.f).y, 1.f, 1e-5f);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace engine
