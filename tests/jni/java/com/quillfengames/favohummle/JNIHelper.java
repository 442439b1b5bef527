package com.quillfengames.favohummle;

import java.util.ArrayList;
import java.util.List;

/**
 * Test double of the Java layer's class: every static method the game calls records its name
 * and arguments (as texts) and answers what the test set; a method the test named in failIn
 * throws instead. The five callbacks are native, as in the real class.
 */
public final class JNIHelper {
    private static final List<String[]> calls = new ArrayList<>();
    private static boolean loggedIn;
    private static String appVersion = "";
    private static String failing = "";

    private JNIHelper() {}

    // --- what the test controls and reads ------------------------------------------------

    public static synchronized void reset() {
        calls.clear();
        loggedIn = false;
        appVersion = "";
        failing = "";
    }

    public static synchronized void forgetCalls() {
        calls.clear();
    }

    public static synchronized void answer(boolean isLoggedIn, String version) {
        loggedIn = isLoggedIn;
        appVersion = version;
    }

    public static synchronized void failIn(String method) {
        failing = method;
    }

    /** Every call so far: the method name, then its arguments. */
    public static synchronized String[][] calls() {
        return calls.toArray(new String[0][]);
    }

    private static synchronized void record(String method, Object... args) {
        String[] call = new String[args.length + 1];
        call[0] = method;
        for (int i = 0; i < args.length; ++i) {
            call[i + 1] = String.valueOf(args[i]);
        }
        calls.add(call);
        if (failing.equals(method)) {
            throw new IllegalStateException("the Java layer failed in " + method);
        }
    }

    // --- the methods the game calls ------------------------------------------------------

    public static void trackEvent(String eventName, String eventParams, int target) {
        record("trackEvent", eventName, eventParams, target);
    }

    public static void rateApp() {
        record("rateApp");
    }

    public static void shareApp(String text) {
        record("shareApp", text);
    }

    public static void supportMail(String body) {
        record("supportMail", body);
    }

    public static void showBannerAd() {
        record("showBannerAd");
    }

    public static void hideBannerAd() {
        record("hideBannerAd");
    }

    public static void showFullscreenAd(String placement) {
        record("showFullscreenAd", placement);
    }

    public static void showRewardVideo(String placement) {
        record("showRewardVideo", placement);
    }

    public static boolean isFbLogined() {
        record("isFbLogined");
        synchronized (JNIHelper.class) {
            return loggedIn;
        }
    }

    public static void fbLogin() {
        record("fbLogin");
    }

    public static void fbLogout() {
        record("fbLogout");
    }

    public static String getAppVersion() {
        record("getAppVersion");
        synchronized (JNIHelper.class) {
            return appVersion;
        }
    }

    public static void notifyConsent(int accepted) {
        record("notifyConsent", accepted);
    }

    public static void requestUserData() {
        record("requestUserData");
    }

    // --- the callbacks, implemented by the native library --------------------------------

    public static native void handleRewardVideoSuccess();

    public static native void handleRewardCoins(int coins);

    public static native void handleBannerAdLoaded(int width, int height);

    public static native void handleFBLoginSuccess(String fbId);

    public static native void handlePromptConsent();
}
