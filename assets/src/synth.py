"""A small synthesiser for Brisko's sound effects.

A sound is a text file of voices (assets/src/sounds/*.txt, the format is described in
assets/src/sounds/README).  Each voice is one oscillator -- square, triangle, sine or
noise -- under an attack/decay/sustain/release envelope, with optional pitch and duty
slides, vibrato, a fast arpeggio, a sequence of notes, filters and an echo.  The voices
are mixed, the ends are faded so nothing clicks, and the mix is scaled to the sound's
peak level.

Everything here is plain IEEE arithmetic: no randomness from the system, no clock and
no call into the C maths library (sine and powers of two are computed below), so a
sound comes out the same, byte for byte, on every machine.
"""
import math
import struct
import zlib

RATE = 22050            # samples per second of every sound
FADE_IN = 0.002         # seconds of fade at the start of every sound
FADE_OUT = 0.008        # and at the end
MAX_SECONDS = 3.0       # nothing the parser accepts lasts longer

PI = 3.141592653589793
LN2 = 0.6931471805599453
LOG2_10 = 3.321928094887362


# --- deterministic maths --------------------------------------------------------------

def exp2(x):
    """2 ** x by a Taylor series on the fractional part: exact arithmetic only."""
    n = math.floor(x)
    f = (x - n) * LN2
    term = s = 1.0
    for k in range(1, 18):
        term *= f / k
        s += term
    return math.ldexp(s, int(n))


def db_to_gain(db):
    return exp2(db / 20.0 * LOG2_10)


def sin_cycles(p):
    """sin(2 pi p) for any p, by a Taylor series on the quarter wave."""
    p -= math.floor(p)          # 0 <= p < 1
    if p > 0.5:
        p -= 1.0                # -0.5 < p <= 0.5
    if p > 0.25:
        p = 0.5 - p
    elif p < -0.25:
        p = -0.5 - p
    x = 2.0 * PI * p            # |x| <= pi / 2
    x2 = x * x
    s = 1.0
    for k in (272.0, 210.0, 156.0, 110.0, 72.0, 42.0, 20.0, 6.0):   # (2k)(2k+1), k = 8..1
        s = 1.0 - x2 / k * s
    return x * s


NOTE_STEPS = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def note_hz(name):
    """'A4' is 440 Hz; 'C#5', 'Bb3' and plain numbers (Hz) are accepted too."""
    try:
        hz = float(name)
    except ValueError:
        hz = None
    if hz is not None:
        return hz
    if len(name) < 2 or name[0].upper() not in NOTE_STEPS:
        raise ValueError('not a note or a frequency: %r' % name)
    step = NOTE_STEPS[name[0].upper()]
    rest = name[1:]
    if rest[0] in '#b':
        step += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    if not rest.isdigit():
        raise ValueError('not a note or a frequency: %r' % name)
    midi = 12 * (int(rest) + 1) + step
    return 440.0 * exp2((midi - 69) / 12.0)


# --- noise ----------------------------------------------------------------------------

class Noise:
    """xorshift32: the same numbers on every machine, from a seed given in the sound."""

    def __init__(self, seed):
        self.s = (seed & 0xFFFFFFFF) or 0x9E3779B9

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s / 2147483648.0 - 1.0      # -1 <= v < 1


# --- one voice ------------------------------------------------------------------------

class Voice:
    def __init__(self, wave, where):
        self.wave = wave
        self.where = where          # 'file:line' of the voice line, for messages
        self.at = 0.0
        self.length = None
        self.pitch = None           # (from Hz, to Hz, over seconds or None)
        self.duty = (0.5, 0.5)
        self.env = (0.002, 0.0, 1.0, 0.01)
        self.volume = 1.0
        self.vibrato = None         # (rate Hz, depth semitones, after seconds)
        self.lowpass = None         # (from Hz, to Hz)
        self.highpass = None
        self.notes = []             # (start seconds, length seconds, Hz or None)
        self.arp = None             # (step seconds, [frequency ratios])
        self.echo = None            # (delay seconds, gain, repeats)
        self.seed = None

    def events(self):
        """(start, gate, from Hz, to Hz, slide seconds) of every note the voice plays."""
        if self.notes:
            return [(self.at + t, n, hz, hz, None) for t, n, hz in self.notes if hz is not None]
        f0, f1, over = self.pitch if self.pitch else (None, None, None)
        return [(self.at, self.length, f0, f1, over)]

    def render(self):
        """The voice's samples, starting at its own time 0 (the caller adds `at`)."""
        buf = []
        for k, (start, gate, f0, f1, over) in enumerate(self.events()):
            seg = self.render_note(gate, f0, f1, over, self.seed + k)
            off = round((start - self.at) * RATE)
            if len(buf) < off + len(seg):
                buf.extend([0.0] * (off + len(seg) - len(buf)))
            for i, v in enumerate(seg):
                buf[off + i] += v
        if self.echo:
            delay, gain, repeats = self.echo
            d = round(delay * RATE)
            out = buf + [0.0] * (d * repeats)
            g = 1.0
            for r in range(1, repeats + 1):
                g *= gain
                for i, v in enumerate(buf):
                    out[i + r * d] += g * v
            buf = out
        return buf

    def render_note(self, gate, f0, f1, over, seed):
        a, d, s, r = self.env
        n_gate = max(1, round(gate * RATE))
        n_rel = round(r * RATE)
        n_att = round(a * RATE)
        n_dec = round(d * RATE)
        n = n_gate + n_rel

        # pitch: an exponential slide from f0 to f1 over `over` seconds (or the gate)
        freq = f0
        n_slide = 0
        ratio = 1.0
        if f0 is not None and f1 != f0:
            n_slide = max(1, round((over if over is not None else gate) * RATE))
            ratio = slide_ratio(f0, f1, n_slide)
        d0, d1 = self.duty
        d_step = (d1 - d0) / n_gate
        arp_n = round(self.arp[0] * RATE) if self.arp else 0
        if self.vibrato:
            v_rate, v_depth, v_after = self.vibrato
            v_amount = exp2(v_depth / 12.0) - 1.0
            v_start = round(v_after * RATE)
        if self.lowpass:
            lp_f, lp_to = self.lowpass
            lp_ratio = slide_ratio(lp_f, lp_to, n_gate) if lp_to != lp_f else 1.0
            lp1 = lp2 = 0.0
        hp_a = None
        if self.highpass:
            w = 2.0 * PI * self.highpass / RATE
            hp_a = w / (1.0 + w)
            hp_low = 0.0

        noise = Noise(seed)
        held = noise.next()
        wave = self.wave
        phase = 0.0
        level = 0.0
        out = [0.0] * n
        for i in range(n):
            # frequency of this sample
            if freq is not None:
                f = freq
                if arp_n:
                    f *= self.arp[1][(i // arp_n) % len(self.arp[1])]
                if self.vibrato and i >= v_start:
                    f *= 1.0 + v_amount * sin_cycles((i - v_start) * v_rate / RATE)
                dt = f / RATE
                if dt > 0.45:
                    dt = 0.45
            else:
                dt = 1.0            # white noise: a new value every sample

            # the oscillator
            if wave == 'square':
                duty = d0 + d_step * i if i < n_gate else d1
                x = (1.0 if phase < duty else -1.0) + blep(phase, dt) - blep((phase - duty) % 1.0, dt)
                x -= 2.0 * duty - 1.0           # a narrow pulse is centred on zero
            elif wave == 'triangle':
                q = phase + 0.25                # starts at zero, rising
                if q >= 1.0:
                    q -= 1.0
                x = 1.0 - 4.0 * abs(q - 0.5)
            elif wave == 'sine':
                x = sin_cycles(phase)
            else:
                x = held
            phase += dt
            if phase >= 1.0:
                phase -= math.floor(phase)
                if wave == 'noise':
                    held = noise.next()
            if freq is not None and i < n_slide:
                freq *= ratio

            # filters
            if hp_a is not None:
                hp_low += hp_a * (x - hp_low)
                x -= hp_low
            if self.lowpass:
                w = 2.0 * PI * lp_f / RATE
                ca = w / (1.0 + w)
                lp1 += ca * (x - lp1)
                lp2 += ca * (lp1 - lp2)
                x = lp2
                if i < n_gate:
                    lp_f *= lp_ratio

            # envelope
            if i < n_gate:
                if i < n_att:
                    level = i / n_att
                elif i < n_att + n_dec:
                    u = 1.0 - (i - n_att) / n_dec
                    level = s + (1.0 - s) * u * u
                else:
                    level = s
                if i == n_gate - 1:
                    release_from = level
            else:
                u = 1.0 - (i - n_gate) / n_rel
                level = release_from * u * u
            out[i] = x * level * self.volume
        return out


def slide_ratio(f0, f1, n):
    """The factor that takes f0 to f1 in n equal steps on a logarithmic scale."""
    return exp2(log2(f1 / f0) / n)


def log2(x):
    """log2 of a positive number: exponent from frexp, fraction by atanh series."""
    m, e = math.frexp(x)        # x = m * 2**e, 0.5 <= m < 1
    m *= 2.0
    e -= 1                      # 1 <= m < 2
    y = (m - 1.0) / (m + 1.0)   # ln m = 2 atanh y, 0 <= y < 1/3
    y2 = y * y
    term = y
    s = 0.0
    for k in range(1, 40, 2):
        s += term / k
        term *= y2
    return e + 2.0 * s / LN2


def blep(t, dt):
    """Band-limited step correction: softens the square's edges against aliasing."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


# --- a whole sound --------------------------------------------------------------------

class Sound:
    def __init__(self, name):
        self.name = name
        self.kind = 'short'
        self.peak = -8.0
        self.voices = []

    def render(self):
        """The finished samples as 16-bit integers."""
        mix = []
        for v in self.voices:
            buf = v.render()
            off = round(v.at * RATE)
            if len(mix) < off + len(buf):
                mix.extend([0.0] * (off + len(buf) - len(mix)))
            for i, x in enumerate(buf):
                mix[off + i] += x
        # a DC blocker (about 20 Hz): slow noise and narrow pulses leave no offset
        r = 1.0 - 2.0 * PI * 20.0 / RATE
        last_x = last_y = 0.0
        for i, x in enumerate(mix):
            last_y = x - last_x + r * last_y
            last_x = x
            mix[i] = last_y
        n = len(mix)
        n_in = min(n, round(FADE_IN * RATE))
        n_out = min(n, round(FADE_OUT * RATE))
        for i in range(n_in):
            mix[i] *= i / n_in
        for i in range(n_out):
            mix[n - 1 - i] *= i / n_out
        top = max(abs(x) for x in mix) if mix else 0.0
        if top == 0.0:
            raise SoundError('%s: the sound is silent' % self.name)
        scale = db_to_gain(self.peak) * 32767.0 / top
        return [math.floor(x * scale + 0.5) for x in mix]


def wav_bytes(samples, rate=RATE):
    """A plain RIFF/WAVE file: mono, 16-bit PCM, no other chunks."""
    data = struct.pack('<%dh' % len(samples), *samples)
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * 2, 2, 16)
    return (b'RIFF' + struct.pack('<I', 4 + 8 + len(fmt) + 8 + len(data)) + b'WAVE'
            + b'fmt ' + struct.pack('<I', len(fmt)) + fmt
            + b'data' + struct.pack('<I', len(data)) + data)


# --- the text format ------------------------------------------------------------------

class SoundError(Exception):
    pass


WAVES = ('square', 'triangle', 'sine', 'noise')
KINDS = ('short', 'jingle')


def parse(text, name, path):
    """A Sound from the text of its file; SoundError names the line of any mistake."""
    sound = Sound(name)
    voice = None
    for number, raw in enumerate(text.splitlines(), 1):
        where = '%s:%d' % (path, number)
        words = []
        for word in raw.split():
            if word.startswith('#'):    # a comment; a '#' inside a word is a sharp (F#4)
                break
            words.append(word)
        if not words:
            continue
        key, args = words[0], words[1:]
        try:
            if key == 'voice':
                want(args, 1, 1)
                if args[0] not in WAVES:
                    raise ValueError('a voice is one of %s' % ', '.join(WAVES))
                voice = Voice(args[0], where)
                voice.seed = zlib.crc32(('%s/%d' % (name, len(sound.voices))).encode())
                sound.voices.append(voice)
            elif voice is None:
                parse_sound_line(sound, key, args)
            else:
                parse_voice_line(voice, key, args)
        except ValueError as e:
            raise SoundError('%s: %s' % (where, e)) from None
    if not sound.voices:
        raise SoundError('%s: no voice' % path)
    for v in sound.voices:
        try:
            finish_voice(v)
        except ValueError as e:
            raise SoundError('%s: %s' % (v.where, e)) from None
    return sound


def want(args, lo, hi):
    if not lo <= len(args) <= hi:
        raise ValueError('expected %s value%s, got %d' % (
            lo if lo == hi else '%d to %d' % (lo, hi), '' if hi == 1 else 's', len(args)))


def number(word, lo, hi, what):
    try:
        v = float(word)
    except ValueError:
        raise ValueError('%s must be a number, not %r' % (what, word)) from None
    if not (lo <= v <= hi):   # also refuses nan
        raise ValueError('%s must be between %g and %g, not %s' % (what, lo, hi, word))
    return v


def pitch(word):
    hz = note_hz(word)
    if not (20.0 <= hz <= 10000.0):
        raise ValueError('a pitch must be between 20 and 10000 Hz, not %s' % word)
    return hz


def slide(args, parse_one):
    """'X' or 'X -> Y'."""
    if len(args) == 1:
        v = parse_one(args[0])
        return v, v
    if len(args) == 3 and args[1] == '->':
        return parse_one(args[0]), parse_one(args[2])
    raise ValueError("expected a value or 'from -> to'")


def parse_sound_line(sound, key, args):
    if key == 'kind':
        want(args, 1, 1)
        if args[0] not in KINDS:
            raise ValueError('a kind is one of %s' % ', '.join(KINDS))
        sound.kind = args[0]
    elif key == 'peak':
        want(args, 1, 1)
        sound.peak = number(args[0], -30.0, -6.0, 'the peak (dBFS)')
    else:
        raise ValueError('unknown setting %r before the first voice' % key)


def parse_voice_line(v, key, args):
    if key == 'at':
        want(args, 1, 1)
        v.at = number(args[0], 0.0, MAX_SECONDS, 'the start')
    elif key == 'length':
        want(args, 1, 1)
        v.length = number(args[0], 0.001, MAX_SECONDS, 'the length')
    elif key == 'pitch':
        over = None
        if len(args) == 5 and args[3] == 'over':
            over = number(args[4], 0.001, MAX_SECONDS, 'the slide time')
            args = args[:3]
        f0, f1 = slide(args, pitch)
        v.pitch = (f0, f1, over)
    elif key == 'duty':
        v.duty = slide(args, lambda w: number(w, 0.05, 0.95, 'the duty'))
    elif key == 'env':
        want(args, 4, 4)
        v.env = (number(args[0], 0.0, 1.0, 'the attack'), number(args[1], 0.0, MAX_SECONDS, 'the decay'),
                 number(args[2], 0.0, 1.0, 'the sustain level'), number(args[3], 0.0, MAX_SECONDS, 'the release'))
    elif key == 'volume':
        want(args, 1, 1)
        v.volume = number(args[0], 0.0, 4.0, 'the volume')
    elif key == 'vibrato':
        if len(args) == 4 and args[2] == 'after':
            after = number(args[3], 0.0, MAX_SECONDS, 'the vibrato delay')
            args = args[:2]
        else:
            after = 0.0
        want(args, 2, 2)
        v.vibrato = (number(args[0], 0.1, 40.0, 'the vibrato rate'),
                     number(args[1], 0.0, 12.0, 'the vibrato depth (semitones)'), after)
    elif key == 'lowpass':
        v.lowpass = slide(args, lambda w: number(w, 20.0, 10000.0, 'the cut-off'))
    elif key == 'highpass':
        want(args, 1, 1)
        v.highpass = number(args[0], 20.0, 10000.0, 'the cut-off')
    elif key == 'notes':
        if len(args) < 2:
            raise ValueError('notes: a step length and at least one note')
        step = number(args[0], 0.005, 2.0, 'the note step')
        t = v.notes[-1][0] + v.notes[-1][1] if v.notes else 0.0
        for word in args[1:]:
            name, _, count = word.partition(':')
            steps = number(count, 0.25, 64.0, 'the number of steps') if count else 1.0
            hz = None if name == '-' else pitch(name)
            v.notes.append((t, step * steps, hz))
            t += step * steps
    elif key == 'arp':
        if len(args) < 3:
            raise ValueError('arp: a step length and at least two semitone offsets')
        step = number(args[0], 0.005, 1.0, 'the arpeggio step')
        v.arp = (step, [exp2(number(w, -36.0, 36.0, 'an offset (semitones)') / 12.0) for w in args[1:]])
    elif key == 'echo':
        want(args, 3, 3)
        v.echo = (number(args[0], 0.01, 1.0, 'the echo delay'), number(args[1], 0.0, 0.9, 'the echo gain'),
                  int(number(args[2], 1, 8, 'the echo repeats')))
    elif key == 'seed':
        want(args, 1, 1)
        v.seed = int(number(args[0], 0, 2 ** 32 - 1, 'the seed'))
    else:
        raise ValueError('unknown voice setting %r' % key)


def finish_voice(v):
    if v.notes:
        if v.length is not None or v.pitch is not None:
            raise ValueError('a voice with notes takes neither length nor pitch')
        if all(hz is None for _, _, hz in v.notes):
            raise ValueError('the notes are all rests')
    else:
        if v.length is None:
            raise ValueError('the voice needs a length or notes')
        if v.pitch is None and v.wave != 'noise':
            raise ValueError('a %s voice needs a pitch' % v.wave)
    if v.arp and v.pitch is None and not v.notes:
        raise ValueError('an arpeggio needs a pitch')
    end = v.at + max(t + n for t, n, _ in v.notes) if v.notes else v.at + v.length
    end += v.env[3]
    if v.echo:
        end += v.echo[0] * v.echo[2]
    if end > MAX_SECONDS:
        raise ValueError('the voice ends at %.2f s, after %g s' % (end, MAX_SECONDS))
