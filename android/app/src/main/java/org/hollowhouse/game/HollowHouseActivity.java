package org.hollowhouse.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, loading the game's native library (libmain.so, which pulls in libSDL2.so). */
public class HollowHouseActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "main"};
    }
}
