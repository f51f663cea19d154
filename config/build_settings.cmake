# Build settings compiled into the game. Change them here, not in the code.
set(LONGSHOT_VERSION "${PROJECT_VERSION}")
