// The peer of bench_words: the npm package number-to-words-ru spelling the
// same amounts, in roubles and kopecks.
//
//   node words_peer.js PACKAGE_DIR AMOUNTS_FILE [ROUNDS]
//
// Prints the median time of a round over all the amounts.
'use strict';
const fs = require('fs');
const path = require('path');

const [packageDir, amountsFile, roundsArg] = process.argv.slice(2);
const { convert } = require(path.resolve(packageDir));
const amounts = fs.readFileSync(amountsFile, 'utf8').split('\n').filter((line) => line.length > 0);
const rounds = Math.max(1, Number(roundsArg) || 3);

const times = [];
let characters = 0;
for (let round = 0; round < rounds; round++) {
  characters = 0;
  const start = process.hrtime.bigint();
  for (const amount of amounts) characters += convert(amount, { currency: 'rub' }).length;
  times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
times.sort((a, b) => a - b);
console.log(
  `number-to-words-ru: ${amounts.length} amounts, median ${times[Math.floor(times.length / 2)].toFixed(1)} ms ` +
    `of ${rounds} rounds (${characters} characters)`
);
