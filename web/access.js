"use strict";
// What a screen reader hears besides the board's buttons (input.js makes those): the polite
// live region #news, in which the module says what a neighbour at the hall would say (a
// reach, a jackpot and its kakuhen, the end of kakuhen, End; never every spin) and, asked
// by speak_counter, the counter's figures; and the data counter's canvas in words. Loaded
// after the first board.
const ForestAccess = (() => {
  const news = document.getElementById("news");
  // A few lines are kept: a reader that comes late finds the last ones.
  const Kept = 4;

  // Each line a new element: the region announces additions, so the same words twice (two
  // reaches) are said twice.
  function say(text) {
    if (!news || !text) return;
    const line = document.createElement("p");
    line.textContent = text;
    news.appendChild(line);
    while (news.childElementCount > Kept) news.firstElementChild.remove();
  }

  // The counter's module is in (it comes after the first board too).
  const counterIn = () => typeof ForestCounter !== "undefined" && ForestPage.counterState() !== null;

  function speakCounter() {
    if (counterIn()) say(ForestCounter.words(true));
  }

  // The counter's canvas as a picture with its words, which follow what is painted.
  const counter = document.getElementById("counter");
  if (counter) {
    counter.removeAttribute("aria-hidden");
    counter.setAttribute("role", "img");
  }
  function counterPainted() {
    if (!counter || !counterIn()) return;
    const words = ForestCounter.words(false);
    if (counter.getAttribute("aria-label") !== words) counter.setAttribute("aria-label", words);
  }
  counterPainted();

  return { say, speakCounter, counterPainted };
})();
