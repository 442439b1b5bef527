package com.quillfengames.favohummle;

/**
 * The engine's side of the native library. The activity's renderer starts the game once its
 * surface exists (and again when Android recreated the activity), steps a frame each time it
 * draws, and passes the trips to the background and back on. All calls come from the renderer's
 * thread, which is the game's thread.
 */
public final class GameEngine {
    static {
        System.loadLibrary("combwork");
    }

    private GameEngine() {}

    public static native void nativeStart(String assetDir, String dataDir, int widthPx, int heightPx);

    public static native void nativeStep(float seconds);

    public static native void nativeEnterBackground();

    public static native void nativeEnterForeground();
}
