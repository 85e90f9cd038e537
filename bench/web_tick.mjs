// The movement tick in WebAssembly under node, timed as brisko-bench-core's
// MovementTick times it natively: median of seven runs of 50,000 ticks. The
// benchmark (bench/web_tick.cpp) is in the tests' module, brisko-test.mjs.
//
// usage: node bench/web_tick.mjs [LEVEL 1..12]   (default 12, the boss fight;
//        BRISKO_WEB_BUILD=DIR for a build other than build-web)
// beside: build/bench/brisko-bench-core --benchmark_filter='MovementTick/level:12$'
import { loadTestBrisko } from '../tests/web/play.mjs';

const level = Number(process.argv[2] ?? 12);
const M = await loadTestBrisko();
if (!M.movementTickBench(level, 20000)) {
    console.error('usage: node bench/web_tick.mjs [LEVEL 1..12]');
    process.exit(2);
}
const runs = [];
for (let i = 0; i < 7; i++) runs.push(M.movementTickBench(level, 50000).nsPerTick);
runs.sort((a, b) => a - b);
console.log(`movement tick, level ${level}, wasm under node ${process.version}: median ${runs[3].toFixed(0)} ns ` +
            `(runs ${runs.map((x) => x.toFixed(0)).join(' ')})`);
