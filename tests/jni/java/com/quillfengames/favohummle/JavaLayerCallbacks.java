package com.quillfengames.favohummle;

/**
 * Makes the Java layer's callbacks the way its services do: on the calling thread, or on a
 * thread of their own (as ad and login services answer), waiting for that thread to end.
 */
public final class JavaLayerCallbacks {
    private JavaLayerCallbacks() {}

    /** Calls the callback named `callback` with the arguments it takes. */
    public static void call(String callback, int first, int second, String text) {
        switch (callback) {
            case "handleRewardVideoSuccess":
                JNIHelper.handleRewardVideoSuccess();
                break;
            case "handleRewardCoins":
                JNIHelper.handleRewardCoins(first);
                break;
            case "handleBannerAdLoaded":
                JNIHelper.handleBannerAdLoaded(first, second);
                break;
            case "handleFBLoginSuccess":
                JNIHelper.handleFBLoginSuccess(text);
                break;
            case "handlePromptConsent":
                JNIHelper.handlePromptConsent();
                break;
            default:
                throw new IllegalArgumentException("no callback " + callback);
        }
    }

    public static void callFromOwnThread(String callback, int first, int second, String text)
            throws InterruptedException {
        Thread service = new Thread(() -> call(callback, first, second, text), "ad-service");
        service.start();
        service.join();
    }
}
