/* The 360-degree viewer of the presentations: one canvas that shows one picture of the series at a time,
   turned by dragging (rows by dragging up and down), spun on its own, zoomed by button and wheel. */
(function ($) {
	"use strict";

	var defaults = {
		drawMethod: "singleCanvas",
		imagesUrlSchema: "images/<width>x<height>/<element>.jpg",
		imagesXCount: 1,
		imagesYCount: 1,
		autoLoad: true,
		autoSpin: true,
		presentation: { width: 500, height: 333, singleTurnTime: null, bounceX: false, backgroundTransparency: false },
		interface: { show: true, zoomButton: true, zoomScroll: true },
		zoom: { easing: true },
		playInitialSpeed: 0.3,
		imagesSizes: [],
		beforeUrlMaskElement: function (nr) { return String(nr); }
	};

	function Viewer(element, options) {
		this.element = $(element);
		this.options = $.extend(true, {}, defaults, options);
		var sizes = this.options.imagesSizes.length ? this.options.imagesSizes
			: [[this.options.presentation.width, this.options.presentation.height]];
		this.sizes = sizes;
		this.sizeIndex = 0;
		this.x = 0;
		this.y = 0;
		this.direction = 1;
		this.zoom = 1;
		this.images = {};
		this.spinning = false;
		this.build();
		if (this.options.autoLoad) {
			this.load();
		} else {
			this.showStart();
		}
	}

	Viewer.prototype.count = function () {
		return Math.max(1, this.options.imagesXCount) * Math.max(1, this.options.imagesYCount);
	};

	Viewer.prototype.url = function (nr) {
		var size = this.sizes[this.sizeIndex];
		return this.options.imagesUrlSchema
			.replace("<width>", size[0]).replace("<height>", size[1])
			.replace("<element>", this.options.beforeUrlMaskElement(nr));
	};

	Viewer.prototype.build = function () {
		var p = this.options.presentation, self = this;
		this.canvas = $("<canvas></canvas>").attr({ width: p.width, height: p.height })
			.css({ cursor: "grab", display: "block", background: p.backgroundTransparency ? "transparent" : "#fff" });
		this.element.empty().css({ position: "relative", width: p.width }).append(this.canvas);
		this.context = this.canvas[0].getContext("2d");
		if (this.options.interface.show) {
			var bar = $("<div class=\"quillane-interface\"></div>").css({ textAlign: "center" });
			$("<button type=\"button\">&#9654;</button>").on("click", function () { self.toggleSpin(); }).appendTo(bar);
			if (this.options.interface.zoomButton) {
				$("<button type=\"button\">+</button>").on("click", function () { self.setZoom(self.zoom * 1.25); }).appendTo(bar);
				$("<button type=\"button\">&minus;</button>").on("click", function () { self.setZoom(self.zoom / 1.25); }).appendTo(bar);
			}
			if (this.sizes.length > 1) {
				var select = $("<select></select>").on("change", function () {
					self.sizeIndex = this.selectedIndex;
					self.images = {};
					self.load();
				});
				$.each(this.sizes, function (i, size) { $("<option></option>").text(size[0] + " x " + size[1]).appendTo(select); });
				select.appendTo(bar);
			}
			this.element.append(bar);
		}
		this.bindDrag();
		if (this.options.interface.zoomScroll) {
			this.canvas.on("wheel", function (event) {
				event.preventDefault();
				self.setZoom(self.zoom * (event.originalEvent.deltaY < 0 ? 1.1 : 1 / 1.1));
			});
		}
	};

	Viewer.prototype.showStart = function () {
		var self = this;
		this.context.fillStyle = "#888";
		this.context.fillText("Click to load", 10, 20);
		this.canvas.one("click", function () { self.load(); });
	};

	Viewer.prototype.load = function () {
		var self = this, total = this.count(), loaded = 0;
		for (var nr = 1; nr <= total; nr++) {
			(function (index) {
				var image = new Image();
				image.onload = image.onerror = function () {
					loaded++;
					if (index === 1) { self.draw(); }
					if (loaded === total && self.options.autoSpin) { self.startSpin(); }
				};
				image.src = self.url(index);
				self.images[index] = image;
			})(nr);
		}
	};

	Viewer.prototype.current = function () {
		return this.images[this.y * this.options.imagesXCount + this.x + 1];
	};

	Viewer.prototype.draw = function () {
		var image = this.current(), c = this.context, w = this.canvas[0].width, h = this.canvas[0].height;
		c.clearRect(0, 0, w, h);
		if (!image || !image.complete || !image.naturalWidth) { return; }
		var dw = w * this.zoom, dh = h * this.zoom;
		c.drawImage(image, (w - dw) / 2, (h - dh) / 2, dw, dh);
	};

	Viewer.prototype.step = function (dx, dy) {
		var columns = Math.max(1, this.options.imagesXCount), rows = Math.max(1, this.options.imagesYCount);
		if (this.options.presentation.bounceX) {
			this.x = Math.min(columns - 1, Math.max(0, this.x + dx));
		} else {
			this.x = ((this.x + dx) % columns + columns) % columns;
		}
		this.y = Math.min(rows - 1, Math.max(0, this.y + dy));
		this.draw();
	};

	Viewer.prototype.bindDrag = function () {
		var self = this, start = null;
		this.canvas.on("mousedown touchstart", function (event) {
			var point = event.originalEvent.touches ? event.originalEvent.touches[0] : event;
			start = { x: point.pageX, y: point.pageY };
			self.stopSpin();
		});
		$(document).on("mousemove touchmove", function (event) {
			if (!start) { return; }
			var point = event.originalEvent.touches ? event.originalEvent.touches[0] : event;
			var stepX = Math.round((point.pageX - start.x) / 8), stepY = Math.round((point.pageY - start.y) / 24);
			if (stepX || stepY) {
				self.step(-stepX, stepY);
				start = { x: stepX ? point.pageX : start.x, y: stepY ? point.pageY : start.y };
			}
		});
		$(document).on("mouseup touchend", function () { start = null; });
	};

	Viewer.prototype.interval = function () {
		var columns = Math.max(1, this.options.imagesXCount), turn = this.options.presentation.singleTurnTime;
		return turn ? turn * 1000 / columns : 40 / Math.max(0.05, this.options.playInitialSpeed);
	};

	Viewer.prototype.startSpin = function () {
		var self = this;
		this.stopSpin();
		this.spinning = true;
		this.timer = setInterval(function () {
			var columns = Math.max(1, self.options.imagesXCount);
			if (self.options.presentation.bounceX && (self.x + self.direction < 0 || self.x + self.direction >= columns)) {
				self.direction = -self.direction;
			}
			self.step(self.direction, 0);
		}, this.interval());
	};

	Viewer.prototype.stopSpin = function () {
		clearInterval(this.timer);
		this.spinning = false;
	};

	Viewer.prototype.toggleSpin = function () {
		if (this.spinning) { this.stopSpin(); } else { this.startSpin(); }
	};

	Viewer.prototype.setZoom = function (value) {
		this.zoom = Math.min(4, Math.max(1, value));
		this.draw();
	};

	$.fn.quillane = function (options) {
		return this.each(function () {
			if (!$.data(this, "quillane")) {
				$.data(this, "quillane", new Viewer(this, options));
			}
		});
	};
})(jQuery);
