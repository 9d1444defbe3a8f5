/*
 * Checks the bridge through which the game calls host classes by class name, method name and
 * signature descriptor, along with the text conversion and descriptor parsing beside it. Bridge
 * tests first look a method up into a HostMethodInfo, then pass that to a call or to newObject.
 * The fixture registers two fake classes whose callbacks report back through a call counter and a
 * destroyed flag. These let the tests tell a refused call from a dropped result, and a held object
 * from a released one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/HostBridge.h"
#include "platform/host/HostSignature.h"
#include "platform/host/HostText.h"

using namespace platform;

namespace {

// Host object that reports its own end through a flag owned by the test. The pointer is written
// without a check, so it must not be null and the flag must outlive the object.
struct Counter : HostObject {
    explicit Counter(bool* destroyed) : HostObject("test/Counter"), destroyed_(destroyed) {}
    ~Counter() override { *destroyed_ = true; }
    int value = 0;
    bool* destroyed_;
};

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto c = std::make_shared<HostClass>("test/Counter");
        // The callback captures the fixture, so it may only run while the fixture lives. The new
        // object goes to the RefPtr by adopt; if a surplus reference stayed behind, deleting the
        // global reference would not destroy it and the lifetime test would fail.
        c->addConstructor("()V", [this](const std::vector<HostValue>&) {
            return RefPtr<HostObject>::adopt(new Counter(&destroyed_));
        });
        c->addMethod("add", "(I)I", [](HostObject& o, const std::vector<HostValue>& a) {
            // This cast is unchecked, so the bridge has to refuse objects of another class before
            // the callback runs.
            auto& counter = static_cast<Counter&>(o);
            counter.value += a[0].asInt();
            return HostValue::integer(counter.value);
        });
        c->addStaticMethod("greet", "(Ljava/lang/String;)Ljava/lang/String;", [this](const std::vector<HostValue>& a) {
            // Counts entries into the callback, because a void result alone cannot show whether
            // the call was refused beforehand.
            ++staticCalls_;
            return HostValue::text("hello " + a[0].asText());
        });
        // Declared to return a string but returns an integer on purpose, to exercise the check on
        // results.
        c->addStaticMethod("broken", "()Ljava/lang/String;",
                           [](const std::vector<HostValue>&) { return HostValue::integer(1); });
        bridge_.registerClass(c);
        // Has a method with the same name and signature as the one in test/Counter, so only the
        // class can tell the two apart.
        auto other = std::make_shared<HostClass>("test/Other");
        other->addMethod("add", "(I)I", [](HostObject&, const std::vector<HostValue>&) {
            ADD_FAILURE() << "called on an object of another class";
            return HostValue::integer(0);
        });
        bridge_.registerClass(other);
    }

    HostBridge bridge_;
    bool destroyed_ = false;
    int staticCalls_ = 0;
};

}  // namespace

TEST(HostText, ConvertsBothWaysAndReplacesMalformedInput) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
        bool roundTrips;
    };
    // Malformed input gives one U+FFFD per bad byte: the two bytes C0 AF give two, F4 90 80 80
    // gives four. Such rows cannot round trip, as U+FFFD converts back to EF BF BD and not to the
    // original bytes. The stray byte literal is split in two because "\xFFb" would be read as one
    // longer hex escape.
    const Case cases[] = {
        {"ascii", "abc", u"abc", true},
        {"japanese", "\xE5\x80\x8B\xE4\xB8\x8D\xE8\xB6\xB3", u"\u500B\u4E0D\u8DB3", true},
        {"outside the basic plane", "\xF0\x9F\x8D\xB5", u"\U0001F375", true},
        {"stray byte", "a\xFF" "b", u"a\uFFFDb", false},
        {"cut sequence at the end", "a\xE5\x80", u"a\uFFFD\uFFFD", false},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"past the last character", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"empty", "", u"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostText::toHost(c.utf8), c.utf16) << c.name;
        if (c.roundTrips) {
            EXPECT_EQ(HostText::fromHost(c.utf16), c.utf8) << c.name;
        }
    }
    EXPECT_EQ(HostText::fromHost(u"x\xD800y"), "x\xEF\xBF\xBDy") << "a lone surrogate becomes U+FFFD";
    // The order is what matters: D800 followed by DC00 would be a valid pair and one character,
    // but here the low half comes first.
    EXPECT_EQ(HostText::fromHost(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "a reversed pair is two bad units";
}

TEST(HostSignature, ParsesTheDescriptorsTheGameUses) {
    using T = HostValue::Type;
    struct Case {
        const char* descriptor;
        std::vector<T> args;
        T result;
    };
    const Case good[] = {
        {"()V", {}, T::Void},
        {"(Ljava/lang/String;)V", {T::String}, T::Void},
        {"()Ljava/lang/String;", {}, T::String},
        {"(J)V", {T::Long}, T::Void},
        {"(Z)V", {T::Boolean}, T::Void},
        {"(IIII)V", {T::Int, T::Int, T::Int, T::Int}, T::Void},
        {"(Lnet/mirtak/game/Thing;I)Z", {T::Object, T::Int}, T::Boolean},
    };
    for (const auto& c : good) {
        auto sig = HostSignature::parse(c.descriptor);
        ASSERT_TRUE(sig.has_value()) << c.descriptor;
        EXPECT_EQ(sig->argumentTypes(), c.args) << c.descriptor;
        EXPECT_EQ(sig->resultType(), c.result) << c.descriptor;
    }
    // Among these are a void argument, a missing bracket or result, text after the result, an
    // empty class name and a class name without its semicolon. Arrays and floats are valid in JNI
    // descriptors but are refused here too.
    for (const char* bad : {"", "V", "(V)V", "(I", "(I)", "()VV", "(L;)V", "(Ljava/lang/String)V", "([I)V", "(F)V"}) {
        EXPECT_FALSE(HostSignature::parse(bad).has_value()) << bad;
    }
}

TEST_F(HostBridgeTest, AMissingClassMethodOrSignatureIsNotFound) {
    // One info goes through five failed lookups, which miss on the class, the name, the signature
    // or the static kind, and must end with a null method.
    HostMethodInfo info;
    EXPECT_FALSE(bridge_.getStaticMethodInfo(info, "test/Nothing", "greet", "(Ljava/lang/String;)Ljava/lang/String;"));
    EXPECT_FALSE(bridge_.getStaticMethodInfo(info, "test/Counter", "nothing", "()V"));
    EXPECT_FALSE(bridge_.getStaticMethodInfo(info, "test/Counter", "greet", "()Ljava/lang/String;"));
    EXPECT_FALSE(bridge_.getStaticMethodInfo(info, "test/Counter", "add", "(I)I")) << "an instance method is not static";
    EXPECT_FALSE(bridge_.getMethodInfo(info, "test/Counter", "greet", "(Ljava/lang/String;)Ljava/lang/String;"));
    EXPECT_EQ(info.method, nullptr);
    EXPECT_TRUE(bridge_.callStaticMethod(info, {}).isVoid()) << "calling a method that was not found does nothing";
}

TEST_F(HostBridgeTest, StaticCallsCheckTheirArgumentsAndResult) {
    HostMethodInfo info;
    ASSERT_TRUE(bridge_.getStaticMethodInfo(info, "test/Counter", "greet", "(Ljava/lang/String;)Ljava/lang/String;"));
    EXPECT_EQ(bridge_.callStaticMethod(info, {HostValue::text("錬金")}).asText(), "hello 錬金");
    EXPECT_EQ(staticCalls_, 1);

    // Too few arguments, one of the wrong type, then too many.
    EXPECT_TRUE(bridge_.callStaticMethod(info, {}).isVoid());
    EXPECT_TRUE(bridge_.callStaticMethod(info, {HostValue::integer(3)}).isVoid());
    EXPECT_TRUE(bridge_.callStaticMethod(info, {HostValue::text("a"), HostValue::text("b")}).isVoid());
    EXPECT_EQ(staticCalls_, 1) << "refused calls never reach the host";

    ASSERT_TRUE(bridge_.getStaticMethodInfo(info, "test/Counter", "broken", "()Ljava/lang/String;"));
    // Here the callback does run; only its integer is discarded, because the descriptor promises a
    // string.
    EXPECT_EQ(bridge_.callStaticMethod(info).type(), HostValue::Type::Void) << "a result of the wrong type is dropped";
}

TEST_F(HostBridgeTest, GlobalReferencesKeepObjectsAliveUntilDeleted) {
    HostMethodInfo ctor, add, otherAdd;
    // Constructors are looked up as instance methods named <init> with a void result, as in JNI.
    ASSERT_TRUE(bridge_.getMethodInfo(ctor, "test/Counter", "<init>", "()V"));
    ASSERT_TRUE(bridge_.getMethodInfo(add, "test/Counter", "add", "(I)I"));
    ASSERT_TRUE(bridge_.getMethodInfo(otherAdd, "test/Other", "add", "(I)I"));

    HostObject* global = nullptr;
    {
        // The local reference ends with this block, leaving the global one as the only thing that
        // keeps the object alive.
        RefPtr<HostObject> local = bridge_.newObject(ctor);
        ASSERT_TRUE(local);
        global = bridge_.newGlobalRef(local.get());
    }
    EXPECT_FALSE(destroyed_) << "the global reference outlives the local one";
    EXPECT_EQ(bridge_.globalRefCount(), 1u);
    EXPECT_EQ(bridge_.callMethod(global, add, {HostValue::integer(2)}).asInt(), 2);
    // 2 + 5 = 7 shows that both calls reached the same object and its value was kept.
    EXPECT_EQ(bridge_.callMethod(global, add, {HostValue::integer(5)}).asInt(), 7);
    // Same name and signature, but the object belongs to test/Counter; if the call got through,
    // the callback would record a failure.
    EXPECT_TRUE(bridge_.callMethod(global, otherAdd, {HostValue::integer(1)}).isVoid());
    EXPECT_TRUE(bridge_.callMethod(nullptr, add, {HostValue::integer(1)}).isVoid());

    Counter stranger(&destroyed_);
    bridge_.deleteGlobalRef(&stranger);  // not handed out: ignored
    EXPECT_EQ(bridge_.globalRefCount(), 1u);

    bridge_.deleteGlobalRef(global);
    // The stranger is still in scope, so the flag can only have been set by the object behind the
    // global reference.
    EXPECT_TRUE(destroyed_);
    EXPECT_EQ(bridge_.globalRefCount(), 0u);
    destroyed_ = false;
}

TEST_F(HostBridgeTest, ResetDropsClassesAndHeldReferences) {
    HostMethodInfo ctor;
    ASSERT_TRUE(bridge_.getMethodInfo(ctor, "test/Counter", "<init>", "()V"));
    // The temporary RefPtr lives until the end of the statement, so the raw pointer is still valid
    // while the bridge takes its own reference.
    bridge_.newGlobalRef(bridge_.newObject(ctor).get());
    bridge_.reset();
    EXPECT_TRUE(destroyed_);
    EXPECT_EQ(bridge_.globalRefCount(), 0u);
    EXPECT_FALSE(bridge_.getMethodInfo(ctor, "test/Counter", "<init>", "()V"));
}

TEST(HostClass, RefusesMalformedRegistrations) {
    HostClass c("test/C");
    auto noop = [](const std::vector<HostValue>&) { return HostValue(); };
    // Each refusal has one cause: an unknown type letter, a null function, a constructor that does
    // not return void, and the name <init> passed to addMethod. The lookups at the end show that
    // refused entries leave nothing behind.
    EXPECT_FALSE(c.addStaticMethod("f", "(Q)V", noop));
    EXPECT_FALSE(c.addStaticMethod("f", "()V", nullptr));
    EXPECT_FALSE(c.addConstructor("()I", [](const std::vector<HostValue>&) { return RefPtr<HostObject>(); }));
    EXPECT_FALSE(c.addMethod("<init>", "()V", [](HostObject&, const std::vector<HostValue>&) { return HostValue(); }));
    EXPECT_EQ(c.find("f", "(Q)V", true), nullptr);
    EXPECT_EQ(c.find("<init>", "()V", false), nullptr);
}
