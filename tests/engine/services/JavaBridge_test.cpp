/*
 * Checks the process-wide Java bridge, through which engine code calls static Java methods by
 * class, name and JNI signature. The fixture swaps in a recording bridge that logs calls and can
 * answer them with a fixed value or a handler. Tests call through javaBridge() as engine code
 * would, then inspect the recorder. Removing the bridge after each test keeps one test's recorder
 * out of the next.
 */
#include "engine/services/JavaBridge.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/RecordingJavaBridge.h"

namespace engine {
namespace {

constexpr const char* kHelper = "com/quillfengames/favohummle/JNIHelper";

class JavaBridgeTest : public testing::Test {
  protected:
    // The bridge is global state, so it is cleared here; a reference from installRecorder() must
    // not be used after this point.
    void TearDown() override { setJavaBridge(nullptr); }

    // Takes the reference before ownership moves into the global bridge, so a test can set answers
    // and read the log while the engine owns the object.
    RecordingJavaBridge& installRecorder() {
        auto recorder = std::make_unique<RecordingJavaBridge>();
        RecordingJavaBridge& ref = *recorder;
        setJavaBridge(std::move(recorder));
        return ref;
    }
};

TEST_F(JavaBridgeTest, WithoutABridgeCallsReturnNothing) {
    const JavaValue result = javaBridge().callStaticMethod(kHelper, "isFbLogined", "()Z", {});
    EXPECT_EQ(result.getType(), JavaValue::Type::NONE);
    EXPECT_FALSE(result.asBool());
    EXPECT_EQ(result.asString(), "");
    EXPECT_EQ(result.asInt(), 0);
}

TEST_F(JavaBridgeTest, RecorderKeepsEveryCallInOrder) {
    RecordingJavaBridge& recorder = installRecorder();
    javaBridge().callStaticMethod(kHelper, "trackEvent", "(Ljava/lang/String;Ljava/lang/String;I)V",
                                  {JavaValue("Hint Used"), JavaValue(""), JavaValue(2)});
    javaBridge().callStaticMethod(kHelper, "rateApp", "()V", {});

    using Call = RecordingJavaBridge::Call;
    EXPECT_EQ(recorder.calls(),
              (std::vector<Call>{{kHelper,
                                  "trackEvent",
                                  "(Ljava/lang/String;Ljava/lang/String;I)V",
                                  {JavaValue("Hint Used"), JavaValue(""), JavaValue(2)}},
                                 {kHelper, "rateApp", "()V", {}}}));
    EXPECT_EQ(recorder.callsTo("rateApp").size(), 1u);
    EXPECT_TRUE(recorder.callsTo("fbLogin").empty());
}

TEST_F(JavaBridgeTest, RecorderAnswersPerMethodAndMissingMethodsGiveNothing) {
    RecordingJavaBridge& recorder = installRecorder();
    recorder.setAnswer("isFbLogined", JavaValue(true));
    recorder.setAnswer("getAppVersion", JavaValue("1.4.2"));

    EXPECT_TRUE(javaBridge().callStaticMethod(kHelper, "isFbLogined", "()Z", {}).asBool());
    EXPECT_EQ(javaBridge().callStaticMethod(kHelper, "getAppVersion", "()Ljava/lang/String;", {}),
              JavaValue("1.4.2"));
    // A method with no answer set yields a default JavaValue, the same NONE kind that a call
    // without a bridge gives.
    EXPECT_EQ(javaBridge().callStaticMethod(kHelper, "unknown", "()Z", {}), JavaValue());
}

TEST_F(JavaBridgeTest, HandlerMayCallBackIntoTheBridge) {
    RecordingJavaBridge& recorder = installRecorder();
    std::string loggedInAs;
    // The handler runs inside callStaticMethod and makes a second call before the first has
    // returned, so the recorder must cope with its log growing meanwhile.
    recorder.setHandler("fbLogin", [&](const RecordingJavaBridge::Call&) {
        // What the Java layer does on success: the native callback runs and reports it.
        loggedInAs = "1234";
        javaBridge().callStaticMethod(kHelper, "trackEvent",
                                      "(Ljava/lang/String;Ljava/lang/String;I)V",
                                      {JavaValue("Facebook Log In"), JavaValue(""), JavaValue(2)});
        return JavaValue();
    });
    javaBridge().callStaticMethod(kHelper, "fbLogin", "()V", {});

    EXPECT_EQ(loggedInAs, "1234");
    ASSERT_EQ(recorder.calls().size(), 2u);
    // The outer call is logged before its handler runs, which puts fbLogin at 0 and the nested
    // trackEvent at 1.
    EXPECT_EQ(recorder.calls()[0].methodName, "fbLogin");
    EXPECT_EQ(recorder.calls()[1].args[0], JavaValue("Facebook Log In"));
}

TEST(JavaValue, KindsReadAsTheirZeroWhenAskedForAnother) {
    EXPECT_EQ(JavaValue(7).asString(), "");
    // Values are not converted between kinds: the text "true" reads as false, and true reads as
    // the integer 0.
    EXPECT_FALSE(JavaValue("true").asBool());
    EXPECT_EQ(JavaValue(true).asInt(), 0);
    EXPECT_EQ(JavaValue(std::string("x")).getType(), JavaValue::Type::STRING);
}

}  // namespace
}  // namespace engine
