/*
 * Turns an engine call, given as class, method, signature and arguments, into a static JNI call.
 * The signature is parsed first and the arguments must fit it, because JNI itself does not check
 * them. Then ThreadEnv supplies the environment, findClass the class, and the arguments become
 * jvalues that invoke passes on. A step that fails logs the reason and the caller gets an empty
 * JavaValue. Exceptions are cleared before the next lookup or call, since most JNI functions must
 * not be called with one pending.
 */
#include "platform/android/JniJavaBridge.h"

#include <algorithm>
#include <optional>

#include "platform/android/JniLog.h"
#include "platform/android/JniStrings.h"

namespace {

using engine::JavaValue;

// The JNI types a bridge call can carry.
enum class JniType { Void, Boolean, Int, String };

struct MethodShape {
    std::vector<JniType> parameters;
    JniType result = JniType::Void;
};

constexpr std::string_view kStringType = "Ljava/lang/String;";

// Takes one type off the front of rest and leaves the remainder: "Ljava/lang/String;I)V" gives
// String and leaves "I)V". An unknown code, such as J for a long, gives nullopt and leaves rest as
// it was.
std::optional<JniType> readType(std::string_view& rest, bool allowVoid) {
    if (rest.empty()) {
        return std::nullopt;
    }
    const char code = rest.front();
    if (code == 'Z' || code == 'I' || (code == 'V' && allowVoid)) {
        rest.remove_prefix(1);
        return code == 'Z' ? JniType::Boolean : code == 'I' ? JniType::Int : JniType::Void;
    }
    if (rest.substr(0, kStringType.size()) == kStringType) {
        rest.remove_prefix(kStringType.size());
        return JniType::String;
    }
    return std::nullopt;
}

// "(Ljava/lang/String;I)V" → parameters and result; nullopt for anything else.
std::optional<MethodShape> parseSignature(std::string_view signature) {
    if (signature.empty() || signature.front() != '(') {
        return std::nullopt;
    }
    signature.remove_prefix(1);
    MethodShape shape;
    while (!signature.empty() && signature.front() != ')') {
        const std::optional<JniType> type = readType(signature, false);
        if (!type) {
            return std::nullopt;
        }
        shape.parameters.push_back(*type);
    }
    // The loop also ends when the text runs out, so an empty rest here means the closing
    // parenthesis is missing.
    if (signature.empty()) {
        return std::nullopt;
    }
    signature.remove_prefix(1);
    const std::optional<JniType> result = readType(signature, true);
    // Text after the result type makes the signature invalid, so "()VI" is refused while "()V"
    // passes.
    if (!result || !signature.empty()) {
        return std::nullopt;
    }
    shape.result = *result;
    return shape;
}

// Types must match exactly: an integer is refused for a Z parameter, with no conversion.
bool fits(JniType type, const JavaValue& value) {
    switch (type) {
        case JniType::Boolean:
            return value.getType() == JavaValue::Type::BOOLEAN;
        case JniType::Int:
            return value.getType() == JavaValue::Type::INTEGER;
        case JniType::String:
            return value.getType() == JavaValue::Type::STRING;
        case JniType::Void:
            return false;
    }
    return false;
}

bool argumentsFit(const MethodShape& shape, const std::vector<JavaValue>& args) {
    // The sizes are compared first because std::equal reads args up to the length of parameters.
    return shape.parameters.size() == args.size() &&
           std::equal(shape.parameters.begin(), shape.parameters.end(), args.begin(), fits);
}

// The calling thread's JNI environment, attached for the scope when the JVM
// does not know the thread yet.
class ThreadEnv {
  public:
    explicit ThreadEnv(JavaVM* vm) : vm_(vm) {
        // Only a detached thread is attached here. When no environment can be had, get() returns
        // null, and the caller must check for that.
        if (vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6) == JNI_EDETACHED) {
#ifdef __ANDROID__
            // Android's jni.h takes a JNIEnv** here, the JDK's a void**, hence the two branches.
            attached_ = vm_->AttachCurrentThread(&env_, nullptr) == JNI_OK;
#else
            attached_ =
                vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK;
#endif
            if (!attached_) {
                env_ = nullptr;
            }
        }
    }
    ~ThreadEnv() {
        // A thread that was already attached stays so: detaching it would take the environment
        // from code that still uses it.
        if (attached_) {
            vm_->DetachCurrentThread();
        }
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    [[nodiscard]] JNIEnv* get() const {
        return env_;
    }

  private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// Writes the pending exception (if any) to the log and clears it.
bool clearException(JNIEnv* env) {
    if (env->ExceptionCheck() == JNI_FALSE) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

JavaValue invoke(JNIEnv* env, jclass cls, jmethodID method, JniType result,
                 const jvalue* arguments) {
    switch (result) {
        case JniType::Void:
            env->CallStaticVoidMethodA(cls, method, arguments);
            return {};
        case JniType::Boolean: {
            const jboolean value = env->CallStaticBooleanMethodA(cls, method, arguments);
            // After a throw the value is meaningless, so an empty JavaValue is returned and the
            // exception stays pending for callStaticMethod to log.
            return env->ExceptionCheck() == JNI_TRUE ? JavaValue() : JavaValue(value == JNI_TRUE);
        }
        case JniType::Int: {
            const jint value = env->CallStaticIntMethodA(cls, method, arguments);
            return env->ExceptionCheck() == JNI_TRUE ? JavaValue() : JavaValue(int(value));
        }
        case JniType::String: {
            auto* text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, arguments));
            if (env->ExceptionCheck() == JNI_TRUE) {
                return {};
            }
            // A Java null becomes "" through toUtf8, so the caller cannot tell it from an empty
            // string.
            JavaValue value(toUtf8(env, text));
            env->DeleteLocalRef(text);
            return value;
        }
    }
    return {};
}

std::string describe(const std::string& className, const std::string& methodName,
                     const std::string& signature) {
    return className + "." + methodName + signature;
}

}  // namespace

JniJavaBridge::JniJavaBridge(JavaVM* vm, jobject classLoader)
    : vm_(vm), classLoader_(classLoader) {}

jclass JniJavaBridge::findClass(JNIEnv* env, const std::string& className) {
    // Only found classes are cached, so a class that was missing is looked up again on the next
    // call.
    if (const auto known = classes_.find(className); known != classes_.end()) {
        return known->second;
    }
    jclass local = env->FindClass(className.c_str());
    if (local == nullptr) {
        env->ExceptionClear();
        if (classLoader_ != nullptr) {
            // FindClass takes slashes but ClassLoader.loadClass takes dots: java/lang/String
            // becomes java.lang.String.
            std::string dotted = className;
            std::replace(dotted.begin(), dotted.end(), '/', '.');
            jclass loaderClass = env->GetObjectClass(classLoader_);
            jmethodID loadClass =
                env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
            jstring name = newJavaString(env, dotted);
            if (loadClass != nullptr && name != nullptr) {
                local = static_cast<jclass>(env->CallObjectMethod(classLoader_, loadClass, name));
            }
            env->ExceptionClear();
            env->DeleteLocalRef(name);
            env->DeleteLocalRef(loaderClass);
        }
    }
    if (local == nullptr) {
        return nullptr;
    }
    // A local reference is valid only in its own thread and native call, so the cache needs a
    // global one.
    auto* global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (global != nullptr) {
        classes_.emplace(className, global);
    }
    return global;
}

JavaValue JniJavaBridge::callStaticMethod(const std::string& className,
                                          const std::string& methodName,
                                          const std::string& signature,
                                          const std::vector<JavaValue>& args) {
    const std::string what = describe(className, methodName, signature);
    const std::optional<MethodShape> shape = parseSignature(signature);
    if (!shape || !argumentsFit(*shape, args)) {
        logJniFailure("not called (the arguments do not fit the signature): " + what);
        return {};
    }
    // Must outlive every use of env below: on a thread attached here, its destructor ends the
    // environment.
    ThreadEnv threadEnv(vm_);
    JNIEnv* env = threadEnv.get();
    if (env == nullptr) {
        logJniFailure("not called (no JVM on this thread): " + what);
        return {};
    }
    jclass cls = findClass(env, className);
    if (cls == nullptr) {
        logJniFailure("not called (no such class): " + what);
        return {};
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName.c_str(), signature.c_str());
    if (method == nullptr) {
        // GetStaticMethodID leaves an error pending when it fails, and that must go before the
        // next JNI call.
        env->ExceptionClear();
        logJniFailure("not called (no such method): " + what);
        return {};
    }

    // jvalue is a union, so the member written must be the one the parameter type names;
    // argumentsFit has already matched the two lists.
    std::vector<jvalue> arguments(args.size());
    // Kept so that the references can be released after the call; on a long-running native thread
    // they would otherwise pile up.
    std::vector<jobject> strings;
    bool ready = true;
    for (size_t i = 0; i < args.size() && ready; ++i) {
        switch (shape->parameters[i]) {
            case JniType::Boolean:
                arguments[i].z = args[i].asBool() ? JNI_TRUE : JNI_FALSE;
                break;
            case JniType::Int:
                arguments[i].i = args[i].asInt();
                break;
            case JniType::String:
                arguments[i].l = newJavaString(env, args[i].asString());
                strings.push_back(arguments[i].l);
                ready = arguments[i].l != nullptr;
                break;
            case JniType::Void:
                break;
        }
    }
    JavaValue result;
    if (ready) {
        result = invoke(env, cls, method, shape->result, arguments.data());
        if (clearException(env)) {
            logJniFailure("threw: " + what);
        }
    } else {
        clearException(env);
        logJniFailure("not called (no memory for a string argument): " + what);
    }
    for (jobject text : strings) {
        env->DeleteLocalRef(text);
    }
    return result;
}
