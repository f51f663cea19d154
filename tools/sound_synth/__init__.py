"""Synthesis of the game's sounds: signal building blocks, voices, the recipes of each sound, the
WAV writer and the measurements that describe what was written."""
