// The game's sound in the page: one short sound for each cue the game gives,
// sounds/NAME.wav, played through Web Audio.
//
// Nothing costs anything before it is needed: the audio context is made only
// once the player has done something (browsers allow sound only after that
// anyway), each sound is fetched and decoded the first time it is cued, and
// the context is suspended a couple of seconds after the last sound ends, so a
// quiet page keeps no audio thread busy. Muted, cues pass in silence. A
// browser without Web Audio, or a sound that cannot be loaded, stays silent.

const QUIET_MS = 2000;

export class Sound {
    constructor(base = 'sounds/') {
        this.base = base;
        this.muted = false;
        this.context = null;
        this.buffers = new Map(); // name -> Promise<AudioBuffer | null>
        this.playing = 0;
        this.quiet = 0;
    }

    setMuted(muted) {
        this.muted = muted;
        if (muted) this.context?.suspend().catch(() => {});
    }

    // The player did something: sound may start from now on.
    playerArrived() {
        if (this.context || this.muted) return;
        const Context = globalThis.AudioContext ?? globalThis.webkitAudioContext;
        if (!Context) return;
        try {
            this.context = new Context();
        } catch {
            this.context = null;
        }
    }

    buffer(name) {
        let b = this.buffers.get(name);
        if (!b) {
            b = fetch(this.base + encodeURIComponent(name) + '.wav')
                .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.statusText))))
                .then((bytes) => this.context.decodeAudioData(bytes))
                .catch((e) => {
                    console.warn(`brisko: the sound ${name}: ${e.message ?? e}`);
                    return null;
                });
            this.buffers.set(name, b);
        }
        return b;
    }

    play(name) {
        if (!this.context || this.muted || !/^[a-z0-9_]+$/.test(name)) return;
        clearTimeout(this.quiet);
        if (this.context.state === 'suspended') this.context.resume().catch(() => {});
        ++this.playing;
        this.buffer(name).then((buf) => {
            if (!buf || this.muted) return this.ended();
            const source = this.context.createBufferSource();
            source.buffer = buf;
            source.connect(this.context.destination);
            source.onended = () => this.ended();
            source.start();
        });
    }

    ended() {
        if (--this.playing > 0) return;
        clearTimeout(this.quiet);
        this.quiet = setTimeout(() => {
            if (this.playing === 0) this.context?.suspend().catch(() => {});
        }, QUIET_MS);
    }
}
