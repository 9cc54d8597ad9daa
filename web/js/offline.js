// Offline after one visit (sw.js caches the page's files); a newer page, once
// its worker has taken over, is one reload away.
import { layout } from "./layout.js";

const update = document.getElementById("update");

export function registerServiceWorker() {
  if (!("serviceWorker" in navigator)) return;
  // A first visit's worker takes over too: only a worker replacing another
  // brings a newer page.
  let replacing = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (!replacing) { replacing = true; return; }
    update.hidden = false;
    layout();
  });
  navigator.serviceWorker.register("sw.js").catch((error) => console.warn("no offline copy: " + error));
}

document.getElementById("reload").addEventListener("click", () => location.reload());
