"""What the sniper can see from the post: the stage's buildings hide what lies behind them, and a
detail (a window, a band of windows, a whole block of the city beyond) that no eye near the post can
see is left out of the meshes, so the rasteriser never fills or tests its pixels."""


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
    """Eyes round the post (the rifle's camera turns about it) and the boxes that hide things."""

    def __init__(self, post, boxes, reach=0.5):
        x, y, z = post
        self.eyes = [(x + a, y + b, z + c) for a in (-reach, reach) for b in (-reach, reach) for c in (-reach, reach)]
        self.boxes = boxes

    def hidden(self, corners):
        """Whether a flat convex shape with these corners is out of sight of every eye: for each eye,
        one box hides all its corners (and so all of it, a box being convex)."""
        return all(any(all(_hides(box, eye, p) for p in corners) for box in self.boxes) for eye in self.eyes)
