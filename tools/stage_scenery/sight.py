"""What the stage's cameras can see: the stage's buildings hide what lies behind them, and what no
camera can see (a band of windows or a storey of the city beyond) is left out of the meshes, so the
rasteriser never fills or tests its pixels."""


def _hides(box, eye, point):
    """Whether the box (min corner, max corner) stands between `eye` and `point` (the point itself
    may lie on the box, as a window lies on its own wall)."""
    low, high = box
    enter, leave = 0.0, 1.0
    for k in range(3):
        d = point[k] - eye[k]
        if abs(d) < 1e-9:
            if not low[k] < eye[k] < high[k]:
                return False
            continue
        t0, t1 = (low[k] - eye[k]) / d, (high[k] - eye[k]) / d
        enter, leave = max(enter, min(t0, t1)), min(leave, max(t0, t1))
    return enter < leave and enter < 1 - 1e-3


class Sight:
    """The eyes of every camera of the stage and the boxes that hide things from them."""

    def __init__(self, eyes, boxes):
        self.eyes, self.boxes = eyes, boxes

    def hidden(self, corners):
        """Whether a flat convex shape with these corners is out of sight of every eye: for each eye,
        one box hides all its corners (and so all of it, a box being convex)."""
        return all(any(all(_hides(box, eye, p) for p in corners) for box in self.boxes) for eye in self.eyes)


def cameras(post, targets, reach=0.5):
    """Where the stage's cameras look from: round the post (the rifle's camera turns about it) and
    along the way of a shot from the post to each of `targets` (x, z on the ground), where the cameras
    that follow the shot fly, from the post's height down to a person's."""
    x, y, z = post
    eyes = [(x + a, y + b, z + c) for a in (-reach, reach) for b in (-reach, reach) for c in (-reach, reach)]
    for tx, tz in targets:
        for f in (0.25, 0.5, 0.75, 1.0):
            eyes.append((x + (tx - x) * f, y + (1.5 - y) * f, z + (tz - z) * f))
    return eyes
