"""The people's motion: their animator controller, one clip per activity, and the previews.

From the bottom up: maths (vectors, rotations), skeleton (the shared rig as the clips pose it),
limits (the checks every pose must pass), feet and arms (solving a leg for a sole on the ground,
an arm for a hand's place), pose (a key pose's controls to a full pose), curves (easing between
keys), gait (walking and running in place), clip (sampling, checking and writing a clip's
curves); key_poses, everyday, walking and dances make the clips; controller and previews the rest;
json_layout writes the files."""
