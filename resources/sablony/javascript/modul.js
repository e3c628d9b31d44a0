// Modul JavaScriptu: načtěte jej pomocí <script type="module" src="modul.js"></script>

const nastaveni = {
  zpozdeni: 300,
};

/**
 * Spustí funkci až po uplynutí doby bez dalšího volání.
 * @param {Function} funkce volaná funkce
 * @param {number} ms doba čekání v milisekundách
 */
export function odlozeně(funkce, ms = nastaveni.zpozdeni) {
  let casovac = null;
  return (...argumenty) => {
    clearTimeout(casovac);
    casovac = setTimeout(() => funkce(...argumenty), ms);
  };
}

export function najdi(selektor, koren = document) {
  return koren.querySelector(selektor);
}

export default function inicializace() {
  document.addEventListener('DOMContentLoaded', () => {
    const tlacitko = najdi('#tlacitko');
    if (tlacitko) {
      tlacitko.addEventListener('click', () => {
        alert('Ahoj!');
      });
    }
  });
}
