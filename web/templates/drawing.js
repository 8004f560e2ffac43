// The drawing view: layers switched by their check boxes, named views from
// the list, wheel zoom about the pointer and drag pan, all on the SVG's
// view box.
(function () {
  const svg = document.querySelector('#picture svg');
  if (!svg) return;
  const box = () => svg.getAttribute('viewBox').split(/\s+/).map(Number);
  const setBox = (b) => svg.setAttribute('viewBox', b.map((v) => +v.toPrecision(10)).join(' '));

  document.querySelectorAll('#layers input[data-layer]').forEach((input) => {
    input.addEventListener('change', () => {
      svg.querySelectorAll('g[data-layer]').forEach((group) => {
        if (group.dataset.layer === input.dataset.layer) group.style.display = input.checked ? '' : 'none';
      });
    });
  });

  const views = document.getElementById('views');
  if (views) views.addEventListener('change', () => setBox(views.value.split(' ').map(Number)));

  // The drawing point under a pointer position, by the screen matrix.
  const drawingPoint = (clientX, clientY) => {
    const point = svg.createSVGPoint();
    point.x = clientX;
    point.y = clientY;
    return point.matrixTransform(svg.getScreenCTM().inverse());
  };

  svg.addEventListener('wheel', (event) => {
    event.preventDefault();
    const factor = event.deltaY < 0 ? 1 / 1.25 : 1.25;
    const at = drawingPoint(event.clientX, event.clientY);
    const [x, y, w, h] = box();
    setBox([at.x - (at.x - x) * factor, at.y - (at.y - y) * factor, w * factor, h * factor]);
  }, { passive: false });

  let drag = null;
  svg.addEventListener('pointerdown', (event) => {
    drag = { start: drawingPoint(event.clientX, event.clientY), box: box() };
    svg.parentElement.classList.add('dragging');
    svg.setPointerCapture(event.pointerId);
  });
  svg.addEventListener('pointermove', (event) => {
    if (!drag) return;
    setBox(drag.box);
    const now = drawingPoint(event.clientX, event.clientY);
    const [x, y, w, h] = drag.box;
    setBox([x - (now.x - drag.start.x), y - (now.y - drag.start.y), w, h]);
  });
  const endDrag = () => {
    drag = null;
    svg.parentElement.classList.remove('dragging');
  };
  svg.addEventListener('pointerup', endDrag);
  svg.addEventListener('pointercancel', endDrag);
})();
