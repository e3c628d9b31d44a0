// Obsluha událostí bez modulů, pro starší stránky: <script src="udalosti.js"></script>
(function () {
  'use strict';

  function pridejObsluhu(prvek, udalost, obsluha) {
    if (prvek.addEventListener) {
      prvek.addEventListener(udalost, obsluha, false);
    } else if (prvek.attachEvent) {
      prvek.attachEvent('on' + udalost, obsluha);
    }
  }

  pridejObsluhu(window, 'load', function () {
    var odkazy = document.getElementsByTagName('a');
    for (var i = 0; i < odkazy.length; i++) {
      if (odkazy[i].hostname && odkazy[i].hostname !== window.location.hostname) {
        odkazy[i].setAttribute('target', '_blank');
        odkazy[i].setAttribute('rel', 'noopener');
      }
    }
  });
}());
