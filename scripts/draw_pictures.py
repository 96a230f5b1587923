# Draws the pictures built into the program, into the folder given:
# NAPITS.png, the picture strip of the panel buttons: four images of 71 x 73 (up,
# disabled, down, held) on a magenta background, which the lower-left pixel makes
# transparent; VPLUS.png and VMINUS.png, the outline's 9 x 9 fold boxes.
# Usage: draw_pictures.py src/ui/resources
import struct
import sys
import zlib
W, H, N = 71, 73, 4
KEY = (255, 0, 255)
def inside_round(x, y, l, t, r, b, rad):
    if x < l or x > r or y < t or y > b: return False
    cx = min(max(x, l + rad), r - rad); cy = min(max(y, t + rad), b - rad)
    return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad
def in_triangle(x, y, ox, oy):
    # a knife pointing down: a bar above a downward triangle
    x -= ox; y -= oy
    if 22 <= x <= 48 and 16 <= y <= 24: return True
    if 28 <= y <= 54:
        half = (54 - y) * 16 / 26
        return abs(x - 35) <= half
    return False
STATES = [
    ((86, 128, 178), (40, 72, 124), (255, 255, 255), 0),      # up
    ((168, 168, 168), (130, 130, 130), (214, 214, 214), 0),   # disabled
    ((36, 62, 104), (62, 98, 150), (235, 235, 235), 1),       # down, pressed in
    ((80, 176, 84), (34, 112, 44), (255, 250, 190), 1),       # held
]
rows = []
for y in range(H):
    row = bytearray()
    for n in range(N):
        top, bottom, symbol, shift = STATES[n]
        for x in range(W):
            if not inside_round(x, y, 2, 2, W - 3, H - 3, 12):
                px = KEY
            elif not inside_round(x, y, 4, 4, W - 5, H - 5, 10):
                px = (28, 32, 40)  # the button's edge
            elif in_triangle(x, y, shift, shift + 1):
                px = symbol
            else:
                f = (y - 4) / (H - 9)
                px = tuple(int(top[i] + (bottom[i] - top[i]) * f) for i in range(3))
                if n == 3 and not inside_round(x, y, 7, 7, W - 8, H - 8, 8):
                    px = (150, 230, 120)  # the lit ring of a held button
            row += bytes(px)
    rows.append(row)
def write_png(name, width, height, pixel_rows):
    raw = b''.join(b'\0' + bytes(r) for r in pixel_rows)
    def chunk(t, b): return struct.pack('>I', len(b)) + t + b + struct.pack('>I', zlib.crc32(t + b) & 0xffffffff)
    with open(sys.argv[1] + '/' + name, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                  chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
write_png('NAPITS.png', W * N, H, rows)

# The fold boxes: a gray frame, white inside, a black sign.
def fold_box(plus):
    box = []
    for y in range(9):
        row = bytearray()
        for x in range(9):
            if x in (0, 8) or y in (0, 8): px = (128, 128, 128)
            elif y == 4 and 2 <= x <= 6: px = (0, 0, 0)
            elif plus and x == 4 and 2 <= y <= 6: px = (0, 0, 0)
            else: px = (255, 255, 255)
            row += bytes(px)
        box.append(row)
    return box
write_png('VPLUS.png', 9, 9, fold_box(True))
write_png('VMINUS.png', 9, 9, fold_box(False))
